/*
 * Runs an import from start to finish and gives importers shared help with code strings and
 * repeated points. RunImportSync and StartImportThread both build a ParserJob that ends up in
 * RunImport, which lets ParserJob::Finish call ImportWithData; there the factory makes the
 * importer, the importer runs, and the data is post-processed. While it runs, an importer can call
 * ParseCodeString, which cuts off the note, splits the rest into segments, turns each into items
 * through ReadSegment and then uses the items up through FindItem. Items marked as used and the
 * set of code names already held are the state that ties those steps together.
 * DuplicateCheckImporter adds a list of named points that must be filled through Remember before
 * IsDuplicate can find anything.
 */
#include "qvUtils/IImporter.h"

#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVCoordinateSystem.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVLocalization.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/QVNotifier.h"
#include "qvUtils/QVUtils.h"
#include "qvUtils/detail/PluginFailure.h"
#include "zvlutils/Log.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace zvl::qv {

namespace {

constexpr const char* kLogSource = "qvUtils/IImporter";
// These numbers go to the log together with kLogSource. The header documents 65, 135, 136, 137 and
// 412, so a change here has to be made there as well.
constexpr int kLineCreateThread = 58;
constexpr int kLineNoThread = 65;
constexpr int kLineNoCallback = 135;
constexpr int kLineNoImporter = 136;
constexpr int kLineException = 137;
constexpr int kLineControlCodeDropped = 412;

constexpr int kFeatureNoCoordinateType = 10;
constexpr std::uint32_t kCoordinateTypeNone = 5;

// Formats whose importers make their own datasets.
bool BringsOwnDatasets(std::uint32_t id)
{
    // For these ids the constructor leaves the data as it is, even when it holds no dataset at
    // all.
    return id == 178 || id == 179 || id == 186 || id == 202;
}

constexpr ParserJob::Site kSite{true, kLogSource, kLineNoCallback, kLineException};

// Passed to ParserJob::Finish as the import step. It dereferences the job's data and format
// without a test, so it must only be reached for a job that has both. A run that answers 0 or ends
// in an exception leaves early; every other outcome, a missing importer included, goes on to the
// post-processing.
std::int32_t ImportWithData(ParserJob& job)
{
    QVData& data = *job.data;
    const QVFormatDescriptor& format = *job.format;

    QVNotifier* notifier = job.AttachNotifier();
    // Starts as the no-factory code, so that a null factory and a factory that answers null both
    // end with it without a further assignment.
    std::int32_t result = QV_RESULT_NO_FACTORY;
    // Tells the catch block whose code was running. It is true during the factory call, false
    // afterwards, and RunParser gets its address to keep it current. It has to be declared outside
    // the try block, or the handler could not read it.
    bool inPlugin = true;
    try
    {
        IImporter* importer = job.factory.importer ? job.factory.importer(&data, job.fileName, &format) : nullptr;
        inPlugin = false;
        if (importer)
        {
            result = job.RunParser(importer, notifier, true, &inPlugin);
            // 0 is not the success code, which is 42. It ends the run here, before the data is
            // post-processed.
            if (result == 0)
                return result;
        }
        else
        {
            detail::ReportNoParser(kLogSource, kLineNoImporter, true,
                                   reinterpret_cast<const void*>(job.factory.importer), format, job.fileName);
        }
    }
    catch (...)
    {
        // The importer is deleted by now; the data keeps what it read and is not post-processed.
        detail::ReportRunException(kLogSource, kLineException, true, job,
                                   inPlugin ? detail::ThrownBy::Plugin : detail::ThrownBy::Handler);
        return QV_RESULT_PLUGIN_EXCEPTION;
    }

    // The options are read only after the importer has run, so a change it made to them in the
    // data is taken into account.
    const QVDataOptions& options = data.GetOptions();
    QVPostImportSwitches switches;
    switches.convertTemplateEnds = options.GetConvertTemplateEnds() ? 1 : 0;
    // The sense is reversed here: the option says to skip, the switch says to do. A set
    // GetSkipTriangulation therefore gives 0.
    switches.triangulateSurfaces = options.GetSkipTriangulation() ? 0 : 1;
    switches.recomputeAlignmentParts = options.GetRecomputeAlignmentParts() ? 1 : 0;
    const std::int32_t processed = data.ProcessAfterImport(&switches);
    // A failure of the run must not be hidden by a successful post-processing. If Run answered 42
    // and the post-processing answers -5, the result is -5; if Run answered 7, it stays 7 whatever
    // the post-processing says.
    if (result == QV_RESULT_OK)
        result = processed;
    return result;
}

// Entry point of the worker thread. The argument must be a ParserJob, and RunImport destroys it,
// so nothing may use the pointer afterwards.
int ImportThreadProc(void* argument)
{
    return RunImport(static_cast<ParserJob*>(argument));
}

} // namespace

IImporter::IImporter(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format)
    : m_data(data), m_fileName(fileName), m_format(format)
{
    // The members are already set at this point, so the getters work for such an importer too; it
    // just gets no dataset.
    if (!data || !format)
        return;
    // Because of the count test, a second import into the same data adds no further "Import
    // dataset".
    if (BringsOwnDatasets(format->GetId()) || data->GetDatasetCount() > 0)
        return;
    auto* dataset = new QVDataset(zvl::WString(L"Import dataset"), 0, false);
    if (format->HasFeature(kFeatureNoCoordinateType)) {
        DexCoordinateSystem settings;
        settings.SetCoordinateType(kCoordinateTypeNone);
        dataset->SetCoordinateSystem(settings);
    }
    // Added last, so that the data receives the dataset with its coordinate settings already in
    // place.
    data->AddDataset(dataset);
}

// Copies the data and format pointers, not what they point to, so both importers work on the same
// data. The dataset step of the other constructor is not repeated.
IImporter::IImporter(const IImporter& other) = default;

IImporter& IImporter::operator=(const IImporter& other) = default;

// Data and format are plain pointers and are left alone here; they have to outlive the importer's
// use of them.
IImporter::~IImporter() = default;

void IImporter::CallHost(std::uint32_t code, std::intptr_t first, std::intptr_t second)
{
    if (!m_data)
        return;
    // The callback is looked up anew for each call, and Notify runs on the calling thread.
    if (QVImporterCallback* callback = GetImporterCallback(m_data->GetOptions()))
        callback->Notify(code, first, second);
}

std::int32_t RunImport(ParserJob* job)
{
    return ParserJob::Finish(job, &ImportWithData, &GetImportFinishedCallback, kSite);
}

std::int32_t RunImportSync(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format,
                           QVListener* listener, MakeImporterFunction* factory)
{
    // The false marks the job as not threaded, so the result reaches the caller as the return
    // value and not through the import-finished callback.
    return RunImport(ParserJob::Create(data, fileName, format, listener, false, factory));
}

zvl::ThreadHandle StartImportThread(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format,
                                    QVListener* listener, MakeImporterFunction* factory)
{
    // The true marks the job as threaded: the outcome of the import goes to the import-finished
    // callback, while the value returned here is only the thread handle.
    return ParserJob::StartWorker(ParserJob::Create(data, fileName, format, listener, true, factory), "ImportFunction",
                                  &ImportThreadProc, kLogSource, kLineCreateThread, kLineNoThread);
}

// ---------------------------------------------------------------------------------------------
// Code strings

namespace {

bool IsBlank(wchar_t c)
{
    return zvl::IsSpaceChar(c);
}

// The result is a view into the characters of s and is valid only as long as they are. A text of
// blanks alone gives an empty view, since the first loop stops at end and the second then has
// nothing to do.
std::wstring_view TrimView(std::wstring_view s)
{
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && IsBlank(s[begin]))
        ++begin;
    while (end > begin && IsBlank(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

// Leading blanks stay, so an offset found in the untrimmed text means the same place in the
// result. ParseCodeString depends on this when it cuts off the note.
std::wstring_view TrimRightView(std::wstring_view s)
{
    std::size_t end = s.size();
    while (end > 0 && IsBlank(s[end - 1]))
        --end;
    return s.substr(0, end);
}

// The text after the first "." of a name, or nothing without a dot.
bool TypeSuffix(const std::wstring& name, std::wstring_view& suffix)
{
    // Only the first dot counts: "A.B.REAL" gives "B.REAL", which is none of the known types. A
    // name ending in its only dot gives an empty suffix and still answers true. The suffix points
    // into name, which has to stay alive and unchanged.
    const std::size_t dot = name.find(L'.');
    if (dot == std::wstring::npos)
        return false;
    suffix = std::wstring_view(name).substr(dot + 1);
    return true;
}

// The separator parts that end items, with their texts and layout positions.
struct Candidate
{
    // Points into the texts of the settings, so candidates must not outlive them.
    std::wstring_view text;
    int position = 0;
    std::size_t next = 0;   // cached occurrence at or after the search start
    bool known = false;
    bool missing = false;
};

// Has to stay in step with the choice of separator texts in ParseCodeString. A part added only
// here would fall into the last branch there and be searched for with the attribute value
// separator.
constexpr std::uint32_t kCandidateParts[] = {CODE_PART_CODE_SEPARATOR, CODE_PART_CONTROL_CODE_SEPARATOR,
                                              CODE_PART_STRING_SEPARATOR, CODE_PART_ATTRIBUTE_NAME_SEPARATOR,
                                              CODE_PART_ATTRIBUTE_VALUE_SEPARATOR};

bool IsCandidatePart(std::uint32_t part)
{
    for (std::uint32_t candidate : kCandidateParts)
    {
        if (candidate == part)
            return true;
    }
    return false;
}

// Reads one segment into items (step 4 of the reading).
void ReadSegment(std::wstring_view segment, const QVCodeStringSettings& settings,
                 std::vector<Candidate>& candidates, std::vector<CodeStringItem>& items)
{
    // With the layout code (0), control code separator "-" (1), control code (2), string separator
    // "/" (3), string (4), the segment "AB/x/y" reads as follows. "AB" is the code and ends at
    // "/", which stands at 3, so "x" is read as element 4, a string; the next "/" leads back to 3,
    // so "y" is a string too. The separator found thus decides what follows, and elements can be
    // skipped or repeated.
    const QVAsciiLayout& elements = settings.elements;
    if (!elements.empty() && elements[0].fieldId == CODE_PART_GENERAL_PREFIX)
    {
        const std::wstring& prefix = settings.separatorTexts[QVCodeStringSettings::GeneralPrefix].str();
        // The prefix is optional in the text: a segment without it is read from its first
        // character. This runs for each segment, so every code may carry its own prefix.
        if (!prefix.empty() && segment.substr(0, prefix.size()) == prefix)
            segment.remove_prefix(prefix.size());
    }
    // The cached positions belong to one segment, but the candidates are shared by all of them.
    // Without this reset a separator missing from one segment would be ignored in the next.
    for (Candidate& candidate : candidates)
    {
        candidate.known = false;
        candidate.missing = false;
    }

    std::size_t start = 0;
    int position = -1;
    // A separator at the very end leaves nothing to read, so "AB/" gives one item and no empty
    // second one.
    while (start < segment.size())
    {
        const int index = IImporter::NextTokenIndex(position, &settings);
        // No part is left for the rest of the segment.
        if (index < 0 || static_cast<std::size_t>(index) >= elements.size())
            break;
        const std::uint32_t expected = elements[static_cast<std::size_t>(index)].fieldId;

        const Candidate* best = nullptr;
        for (Candidate& candidate : candidates)
        {
            // The search start only moves forward, so a text not found once cannot turn up later
            // in the same segment.
            if (candidate.missing)
                continue;
            // A cached occurrence is good until start has moved past it. This avoids searching the
            // segment again for every separator after every piece.
            if (!candidate.known || candidate.next < start)
            {
                const std::size_t at = segment.find(candidate.text, start);
                if (at == std::wstring_view::npos)
                {
                    candidate.missing = true;
                    continue;
                }
                candidate.next = at;
                candidate.known = true;
            }
            // On a tie the candidate standing later in the layout wins.
            if (!best || candidate.next <= best->next)
                best = &candidate;
        }

        std::wstring_view piece;
        if (best)
        {
            piece = segment.substr(start, best->next - start);
            // ParseCodeString leaves out separators with an empty text, so start grows in each
            // round and the loop ends.
            start = best->next + best->text.size();
            position = best->position;
        }
        else
        {
            piece = segment.substr(start);
            start = segment.size();
        }
        std::wstring text(TrimView(piece));
        // Line breaks inside a piece vanish without a blank in their place: "A", a line break and
        // "B" become "AB".
        std::erase_if(text, [](wchar_t c) { return c == L'\n' || c == L'\r'; });
        // An empty value keeps its place so that names and values stay paired. With A empty and B
        // equal to 2 the items are A, "", B, 2; without the empty item A would take the 2.
        if (!text.empty() || expected == CODE_PART_ATTRIBUTE_VALUE)
            items.push_back(CodeStringItem{zvl::WString(std::move(text)), expected});
    }
}

} // namespace

int IImporter::FindItem(std::uint32_t part, std::vector<CodeStringItem>& items, int from)
{
    for (std::size_t i = from < 0 ? 0 : static_cast<std::size_t>(from); i < items.size(); ++i)
    {
        if (items[i].part == part)
        {
            // Used items carry 0, so callers must not search for part 0.
            items[i].part = 0;
            return static_cast<int>(i);
        }
    }
    return -1;
}

int IImporter::NextTokenIndex(int position, const QVCodeStringSettings* settings)
{
    if (position < 0)
    {
        const bool prefixFirst = settings && !settings->elements.empty() &&
                                 settings->elements[0].fieldId == CODE_PART_GENERAL_PREFIX;
        // The answer can lie beyond the last element, as with a layout that holds the prefix
        // alone, so the caller has to check it against the size.
        return prefixFirst ? 1 : 0;
    }
    // The test for INT_MAX avoids a signed overflow.
    return position == INT_MAX ? position : position + 1;
}

QVFeatureCode* IImporter::MakeCodeDefinition(const zvl::WString& code, const std::vector<zvl::WString>& attributes,
                                             const zvl::WString& description)
{
    const bool typed = !m_data || m_data->GetOptions().GetTypedAttributeNames();
    auto* featureCode = new QVFeatureCode(code);
    featureCode->SetDescription(description);
    // Only the even positions are read, so a list that ends in a name without a value works as
    // well.
    for (std::size_t i = 0; i < attributes.size(); i += 2)
    {
        const std::wstring& name = attributes[i].str();
        auto* definition = new QVAttributeDefinition();
        std::wstring_view suffix;
        if (typed && TypeSuffix(name, suffix))
        {
            // The words are compared exactly, including case: "Real" matches nothing, and the
            // definition then keeps the type it was constructed with.
            static constexpr std::pair<std::wstring_view, std::uint32_t> kTypes[] = {
                {L"REAL", 3}, {L"INT", 2}, {L"TEXT", 0}, {L"BOOL", 1}, {L"DATE", 5}};
            bool matched = false;
            for (const auto& [word, type] : kTypes)
            {
                if (suffix == word)
                {
                    definition->SetType(type);
                    matched = true;
                    break;
                }
            }
            // For "LIST(a#b)" the size is 9 and the bracket stands at 4, so the 3 characters from
            // 5 on, "a#b", are split into "a" and "b". The shortest match is "LIST()" with 6
            // characters and an empty list text. The size test comes first because back() needs a
            // non-empty view.
            if (!matched && suffix.size() >= 6 && suffix.find(L'(') == 4 && suffix.back() == L')' &&
                suffix.substr(0, 4) == L"LIST")
            {
                definition->SetType(4);
                const zvl::WString values(std::wstring(suffix.substr(5, suffix.size() - 6)));
                definition->SetListItems(values.Split(L"#"));
            }
            // The suffix goes even when its type is unknown: "H.FOO" is named "H".
            definition->SetName(zvl::WString(name.substr(0, name.find(L'.'))));
        }
        else
        {
            definition->SetType(0);
            definition->SetName(attributes[i]);
        }
        // Definitions are added in the order of the names, which is also the order in which
        // ParseCodeString adds the values to the point code.
        featureCode->AddAttributeDefinition(definition);
    }
    return featureCode;
}

void IImporter::ParseCodeString(QVDataObject* object, const zvl::WString& codeString,
                                const QVCodeStringSettings* settings)
{
    if (!object || !settings || !m_data || codeString.IsEmpty())
        return;
    const bool unquote = m_data->GetOptions().GetUnquoteTypedValues();
    // The views made below point into this text, so codeString must stay unchanged until the end
    // of the method.
    const std::wstring& whole = codeString.str();
    const std::wstring& noteSeparator = settings->separatorTexts[QVCodeStringSettings::NoteSeparator].str();
    const std::wstring& codeSeparator = settings->separatorTexts[QVCodeStringSettings::CodeSeparator].str();

    // The note follows the first note separator.
    std::wstring_view rest = TrimRightView(whole);
    std::wstring_view note;
    bool hasNote = false;
    if (!noteSeparator.empty())
    {
        const std::size_t at = whole.find(noteSeparator);
        if (at != std::wstring::npos)
        {
            note = std::wstring_view(whole).substr(at + noteSeparator.size());
            // rest has lost its trailing blanks and may be shorter than at when the separator
            // itself consists of blanks. As a count that is harmless, because substr stops at the
            // end.
            rest = rest.substr(0, at);
            hasNote = true;
        }
    }

    // Separators that end items: those before the first note separator part.
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < settings->elements.size(); ++i)
    {
        const std::uint32_t part = settings->elements[i].fieldId;
        if (part == CODE_PART_NOTE_SEPARATOR)
            break;
        if (!IsCandidatePart(part))
            continue;
        const zvl::WString& text = settings->separatorTexts[static_cast<std::size_t>(
            part == CODE_PART_CODE_SEPARATOR            ? QVCodeStringSettings::CodeSeparator
            : part == CODE_PART_CONTROL_CODE_SEPARATOR  ? QVCodeStringSettings::ControlCodeSeparator
            : part == CODE_PART_STRING_SEPARATOR        ? QVCodeStringSettings::StringSeparator
            : part == CODE_PART_ATTRIBUTE_NAME_SEPARATOR ? QVCodeStringSettings::AttributeNameSeparator
                                                        : QVCodeStringSettings::AttributeValueSeparator)];
        if (text.IsEmpty())
            continue;
        Candidate candidate;
        candidate.text = text.str();
        // The limit keeps the position convertible to int and leaves room for the step to the next
        // element.
        candidate.position = static_cast<int>(std::min<std::size_t>(i, INT_MAX - 1));
        candidates.push_back(candidate);
    }

    // Names of the codes the object holds, and of those added here, so that a repeated code is
    // found without walking the list.
    std::unordered_set<std::wstring> held;
    for (int i = 0; i < object->GetCodeCount(); ++i)
    {
        const QVPointCode* code = object->GetCode(i);
        // Entries without a definition have no name to compare and do not count as held.
        if (code && code->GetDefinition())
            held.insert(code->GetDefinition()->GetName().str());
    }

    std::vector<CodeStringItem> items;
    std::size_t start = 0;
    for (;;)
    {
        // An empty separator would be found at start again and again and the loop would not end,
        // so without one the whole rest is a single segment.
        std::size_t end = codeSeparator.empty() ? std::wstring_view::npos : rest.find(codeSeparator, start);
        const bool last = end == std::wstring_view::npos;
        if (last)
            end = rest.size();
        items.clear();
        ReadSegment(rest.substr(start, end - start), *settings, candidates, items);
        // After a trailing separator start equals rest.size(), which is still a valid start for
        // substr; the last round then reads an empty segment and adds nothing.
        start = end + codeSeparator.size();

        // Only the first code item of a segment is used. Without one, the attributes, control
        // codes and strings of that segment are dropped.
        const int codeItem = FindItem(CODE_PART_CODE, items, 0);
        if (codeItem >= 0)
        {
            const std::wstring& text = items[static_cast<std::size_t>(codeItem)].text.str();
            std::wstring_view name(text);
            std::wstring description;
            // "TREE(Big tree)" gives the name "TREE" and the description "Big tree": the bracket
            // is at 4 and the size 14, so 8 characters are taken from 5 on.
            const std::size_t open = text.find(L'(');
            if (open != std::wstring::npos)
            {
                // Up to, not including, the last character; nothing when "(" is the last one.
                if (open + 1 < text.size())
                    description = text.substr(open + 1, text.size() - open - 2);
                name = name.substr(0, open);
            }
            // Trimmed once more because blanks may stand before the bracket, as in "TREE (Big)".
            const std::wstring code(TrimView(name));
            // The insertion tests and records the name in one step, so in a string that names the
            // same code twice the second one is skipped along with its attributes. The test for an
            // empty name has to come first to keep it out of the set.
            if (!code.empty() && held.insert(code).second)
            {
                // Names stand at even positions and their values at the odd ones after them, the
                // layout MakeCodeDefinition expects.
                std::vector<zvl::WString> pairs;
                // Every value item between a name and the value found for an earlier name is taken,
                // so the search for the next value goes on from there (and stops once none is left).
                int lastValue = 0;
                for (int at = FindItem(CODE_PART_ATTRIBUTE_NAME, items, 0); at >= 0;
                     at = FindItem(CODE_PART_ATTRIBUTE_NAME, items, at + 1))
                {
                    const zvl::WString& attributeName = items[static_cast<std::size_t>(at)].text;
                    // Starting after both the name and the last value serves two orders. With
                    // names at 1 and 2 and values at 3 and 4, the second name searches from 4 and
                    // gets its own value; with name, value, name, value at 1 to 4, the second name
                    // at 3 also searches from 4.
                    const int valueAt =
                        lastValue < 0 ? -1 : FindItem(CODE_PART_ATTRIBUTE_VALUE, items, std::max(at, lastValue) + 1);
                    lastValue = valueAt;
                    // A name without a value gets an empty one, so that later values do not move
                    // up to the wrong attribute.
                    zvl::WString value = valueAt >= 0 ? items[static_cast<std::size_t>(valueAt)].text : zvl::WString();
                    std::wstring_view suffix;
                    if (unquote && TypeSuffix(attributeName.str(), suffix) &&
                        (suffix == L"TEXT" || (suffix.size() > 4 && suffix.substr(0, 4) == L"LIST")))
                        StripQuotes(value);
                    // The name goes in with its type suffix, because MakeCodeDefinition still has
                    // to read it.
                    pairs.push_back(attributeName);
                    pairs.push_back(std::move(value));
                }

                const zvl::WString codeName(code);
                const QVDataDictionary* dictionary = m_data->GetDataDictionary();
                QVFeatureCode* featureCode = dictionary ? dictionary->FindFeatureCode(codeName) : nullptr;
                // A definition already in the dictionary wins; the description and attribute types
                // read from this string are then not used.
                if (!featureCode)
                {
                    featureCode = MakeCodeDefinition(codeName, pairs, zvl::WString(std::move(description)));
                    m_data->AddFeatureCode(featureCode);
                }

                auto* pointCode = new QVPointCode(featureCode);
                for (std::size_t i = 1; i < pairs.size(); i += 2)
                    pointCode->AddValue(pairs[i]);
                // Counts the slots taken, 0 to 2. Unlike the strings below, a control code left
                // empty by StripQuotes still takes a slot.
                int controlCodes = 0;
                for (int at = FindItem(CODE_PART_CONTROL_CODE, items, 0); at >= 0;
                     at = FindItem(CODE_PART_CONTROL_CODE, items, at + 1))
                {
                    zvl::WString control = items[static_cast<std::size_t>(at)].text;
                    StripQuotes(control);
                    if (controlCodes < 3)
                        pointCode->SetControlCode(controlCodes++, control);
                    else
                        zvl_err_log(kLogSource, kLineControlCodeDropped, "");
                }
                for (int at = FindItem(CODE_PART_STRING, items, 0); at >= 0;
                     at = FindItem(CODE_PART_STRING, items, at + 1))
                {
                    zvl::WString string = items[static_cast<std::size_t>(at)].text;
                    StripQuotes(string);
                    // Items of this part are not empty when read, so an empty text here is what
                    // StripQuotes left over.
                    if (!string.IsEmpty())
                        pointCode->AddString(string);
                }
                // Added last, when values, control codes and strings are complete.
                object->AddNewCode(pointCode);
            }
        }
        if (last)
            break;
    }

    if (QVCoordRecord* record = object->GetCoordRecord())
    {
        // A text already in the record is kept, so after two code strings with notes for one
        // object the first non-empty note stays. Blanks at the start of the note are kept too.
        if (hasNote && record->GetText().IsEmpty())
            record->SetText(zvl::WString(std::wstring(TrimRightView(note))));
    }
}

// ---------------------------------------------------------------------------------------------
// Duplicate points

DuplicateCheckImporter::DuplicateCheckImporter(QVData* data, const zvl::WString& fileName,
                                               const QVFormatDescriptor* format)
    : IImporter(data, fileName, format)
{
}

DuplicateCheckImporter::DuplicateCheckImporter(const DuplicateCheckImporter& other) = default;

DuplicateCheckImporter& DuplicateCheckImporter::operator=(const DuplicateCheckImporter& other)
{
    // The base has to be assigned explicitly, or data, file name and format would keep their old
    // values.
    IImporter::operator=(other);
    if (&other != this)
        m_knownPoints = other.m_knownPoints;
    return *this;
}

DuplicateCheckImporter::~DuplicateCheckImporter() = default;

void DuplicateCheckImporter::Remember(const QVLocalizationPair* pair)
{
    const QVGnssObservation* observation = pair ? pair->GetObservation() : nullptr;
    if (!observation)
        return;
    const QVCoordRecord* point = observation->GetPointRecord();
    if (!point)
        return;
    // The coordinates are stored as they are now; a later change to the point record does not
    // reach the list.
    m_knownPoints.emplace(point->GetName(), QVCoordTriple(point->x, point->y, point->z));
}

bool DuplicateCheckImporter::IsDuplicate(const zvl::WString& name, const QVCoordTriple& coordinates) const
{
    // Without a localization no point counts as a duplicate, however many are remembered.
    if (!m_data || !m_data->GetLocalization())
        return false;
    const auto [first, last] = m_knownPoints.equal_range(name);
    for (auto it = first; it != last; ++it)
    {
        const QVCoordTriple& known = it->second;
        // Each axis is tested on its own, not the distance: points 0.0009 apart on all three axes
        // still match, although they lie about 0.0016 apart. One matching entry of that name is
        // enough.
        if (std::fabs(known.x - coordinates.x) < 0.001 && std::fabs(known.y - coordinates.y) < 0.001 &&
            std::fabs(known.z - coordinates.z) < 0.001)
            return true;
    }
    return false;
}

} // namespace zvl::qv
