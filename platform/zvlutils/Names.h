#pragma once

#include "zvlutils/Export.h"
#include "zvlutils/WString.h"

namespace zvl {

// Name rules for names written into files.
//
// Rule set 1, a file name: no control character (U+0000..U+001F, U+007F) and none of
//   \ / : * ? " < > |, no blank at either end, not ending in '.'.
// Rule set 4, an identifier: ASCII letters, digits and '_' only, not starting with a digit.
// Any other rule set has no character rule.
// Under every rule set a valid name is not empty and has at most limit characters (a limit
// below 1 sets no length limit).
enum NameRuleSet : int
{
    NameRuleFileName = 1,
    NameRuleIdentifier = 4,
};

// The working copy of a name before a caller's own rules are applied: the name as it is.
ZVLUTILS_API WString PrepareName(const WString& name);

// The name changed as little as needed to follow the rule set:
//   set 1: forbidden characters become '_', blanks at both ends and dots at the end go;
//   set 4: every other character becomes '_', and a name starting with a digit gets '_' before it;
// then the name is cut to the limit (set 1 drops blanks and dots that the cut leaves at the end).
// An empty name stays empty (and so stays invalid); so does a set-1 name of only blanks and dots.
ZVLUTILS_API WString FixName(const WString& name, int limit, int ruleSet);

// True when the name follows the rule set and the limit.
ZVLUTILS_API bool IsValidName(const WString& name, int limit, int ruleSet);

} // namespace zvl
