/*
 * Rewrites the second name of a datum, geoid or grid object in place, working in pairs: an import
 * function turns an outside name into a definition name, and its export partner turns it back. No
 * state is kept between calls, so an export has only what the object still holds. That matters for
 * the datum, where two outside names share one definition name. A name that matches no rule passes
 * through.
 */
#include "qvUtils/QVCsNameRules.h"

#include "qvObjects/QVCoordinateSystem.h"
#include "zvlutils/Files.h"

namespace zvl::qv::cs_utils {

namespace {

const wchar_t* const kTokyo = L"TOKYO";
const wchar_t* const kJgd = L"JGD2000/2011";
const wchar_t* const kJgd2000 = L"JGD2000";
const wchar_t* const kJgd2011 = L"JGD2011";
const wchar_t* const kGeoidModel = L"gsigeo2011_ver2";
const wchar_t* const kGeoidFile = L"gsigeo2011_ver2.gff";
const wchar_t* const kHeightSystem = L"T.P";
const wchar_t* const kZoneSuffix = L"(X,Y)";
const wchar_t* const kTokyoZonePrefix = L"JAPAN-JAPAN_";
const wchar_t* const kJgdZonePrefix = L"JAPAN2000-JAPAN_";

bool Same(const zvl::WString& a, const wchar_t* b)
{
    return a.EqualsNoCase(zvl::WString(b));
}

bool IsDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

// Only the text is lowered, so the prefix must already be lower case to match.
bool StartsWithLowered(zvl::WString text, const wchar_t* prefix)
{
    return text.MakeLower().StartsWith(zvl::WString(prefix));
}

} // namespace

void ImportJapaneseDatumName(ZidIzure& datum, const zvl::WString& name)
{
    if (Same(name, L"TD"))
        datum.SetSecondName(kTokyo);
    else if (Same(name, kJgd2000) || Same(name, kJgd2011))
        datum.SetSecondName(kJgd);
    else
        datum.SetSecondName(name);
}

void ExportJapaneseDatumName(ZidIzure& datum, const zvl::WString& preferred)
{
    const zvl::WString& second = datum.GetSecondName();
    if (Same(second, kTokyo)) {
        datum.SetSecondName(L"TD");
        return;
    }
    if (!Same(second, kJgd))
        return;
    // The import merged both year names into one, so the year has to come from elsewhere. When
    // neither text gives it, the combined name stays.
    const zvl::WString& text = datum.GetAlternateName();
    if (Same(text, kJgd2000) || Same(preferred, kJgd2000))
        datum.SetSecondName(kJgd2000);
    else if (Same(text, kJgd2011) || Same(preferred, kJgd2011))
        datum.SetSecondName(kJgd2011);
}

void ImportJapaneseGeoid(RizEduvu& geoid, const zvl::WString& heightName, bool useFile)
{
    if (!useFile || !Same(heightName, kHeightSystem))
        return;
    // Set before the file test: without the file the geoid still gets its model name, just no
    // regional file.
    geoid.SetSecondName(kGeoidModel);
    const zvl::WString path = zvl::WithTrailingSeparator(zvl::GetSupportFolder()) + kGeoidFile;
    if (!zvl::FileExists(path))
        return;
    RizEduvuFile file;
    file.SetFormat(L"GeoidGFF");
    file.SetFilePath(path);
    geoid.SetRegionalFile(file);
}

void ExportJapaneseHeightName(RizEduvu& geoid)
{
    // The attached file's path is absolute, so its file name is tested as well as its start.
    const zvl::WString path = geoid.GetRegionalFile().GetFilePath();
    if (geoid.GetSecondName().EqualsNoCase(zvl::WString(kGeoidModel)) || StartsWithLowered(path, kGeoidModel) ||
        StartsWithLowered(zvl::GetFileNamePart(path), kGeoidModel))
        geoid.SetSecondName(kHeightSystem);
}

void ImportJapaneseZoneName(VuzOvav& grid, const zvl::WString& zone, const zvl::WString& datum)
{
    grid.SetSecondName(zone);
    const int suffixLength = zvl::WString(kZoneSuffix).GetLength();
    // This comparison is case-sensitive: "9(x,y)" keeps the name as given, set above.
    if (zone.GetLength() < suffixLength || zone.Right(suffixLength).Compare(zvl::WString(kZoneSuffix)) != 0)
        return;
    zvl::WString name(L"JAPAN");
    name += Same(datum, L"TD") ? L"-JAPAN_" : L"2000-JAPAN_";
    // The suffix has five characters, so a length below 7 leaves at most one digit: "9(X,Y)" is
    // padded to "09", while "10(X,Y)" is not.
    if (zone.GetLength() < 7)
        name += L"0";
    name += zone.Left(zone.GetLength() - suffixLength);
    grid.SetSecondName(name);
}

void ExportJapaneseZoneName(VuzOvav& grid)
{
    const zvl::WString& second = grid.GetSecondName();
    zvl::WString rest;
    for (const wchar_t* prefix : {kTokyoZonePrefix, kJgdZonePrefix}) {
        const zvl::WString text(prefix);
        if (second.StartsWith(text)) {
            rest = second.Mid(text.GetLength());
            break;
        }
    }
    // Only the zone numbers that the import writes (one or two digits) are turned back.
    if (rest.IsEmpty() || rest.GetLength() > 2 || !IsDigit(rest[0]) || !IsDigit(rest[rest.GetLength() - 1]))
        return;
    // Undoes the padding of the import: "09" becomes "9", "10" stays.
    if (rest.GetLength() == 2 && rest[0] == L'0')
        rest = rest.Mid(1);
    grid.SetSecondName(rest + kZoneSuffix);
}

} // namespace zvl::qv::cs_utils
