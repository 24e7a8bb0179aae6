#pragma once

// Japanese coordinate-system names: outside names (formats) to the library's definition names and
// back. Comparisons ignore letter case (locale-independent folds) unless said otherwise.

#include "QVExport.h"
#include "zvlutils/WString.h"

namespace zvl::qv::cs_utils {

class RizEduvu;
class VuzOvav;
class ZidIzure;

// "TD" -> "TOKYO"; "JGD2000"/"JGD2011" -> "JGD2000/2011"; any other name as it is.
QV_API void ImportJapaneseDatumName(ZidIzure& datum, const zvl::WString& name);
// "TOKYO" -> "TD"; "JGD2000/2011" -> "JGD2000" or "JGD2011" by the datum's second text, then by
// the preferred name; otherwise no change.
QV_API void ExportJapaneseDatumName(ZidIzure& datum, const zvl::WString& preferred);
// For "T.P" heights with useFile set: names the geoid "gsigeo2011_ver2" and, when
// <support folder>/gsigeo2011_ver2.gff exists, attaches it as the regional file ("GeoidGFF").
QV_API void ImportJapaneseGeoid(RizEduvu& geoid, const zvl::WString& heightName, bool useFile);
// Names the geoid "T.P" when it is the Japanese geoid model (by name, or by its file's path or
// file name starting with "gsigeo2011_ver2").
QV_API void ExportJapaneseHeightName(RizEduvu& geoid);
// "9(X,Y)" -> "JAPAN2000-JAPAN_09" ("JAPAN-JAPAN_09" for the "TD" datum); other zones as given.
QV_API void ImportJapaneseZoneName(VuzOvav& grid, const zvl::WString& zone, const zvl::WString& datum);
// "JAPAN2000-JAPAN_09"/"JAPAN-JAPAN_09" -> "9(X,Y)" when one or two digits follow the prefix;
// other names unchanged.
QV_API void ExportJapaneseZoneName(VuzOvav& grid);

} // namespace zvl::qv::cs_utils
