// The Japanese coordinate-system name rules on arbitrary names: no crash, exported zone names
// always import back to the same grid name, and every valid zone round-trips.
#include "qvObjects/QVCoordinateSystem.h"
#include "qvUtils/QVCsNameRules.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace zvl::qv::cs_utils;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks the datum; the rest, split at the first NUL, gives two texts.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\0');
    const zvl::WString first = zvl::WString::FromUtf8(bytes.substr(0, split));
    const zvl::WString second = split == std::string::npos ? zvl::WString() : zvl::WString::FromUtf8(bytes.substr(split + 1));

    ZidIzure datum;
    ImportJapaneseDatumName(datum, first);
    ExportJapaneseDatumName(datum, second);
    datum.SetSecondName(first);
    ExportJapaneseDatumName(datum, second);

    RizEduvu geoid;
    geoid.SetSecondName(first);
    ImportJapaneseGeoid(geoid, second, true);
    ExportJapaneseHeightName(geoid);

    VuzOvav grid;
    ImportJapaneseZoneName(grid, first, second);
    const zvl::WString imported = grid.GetSecondName();
    ExportJapaneseZoneName(grid);
    const zvl::WString exported = grid.GetSecondName();
    if (exported.Compare(imported) != 0) {
        // Only library zone names are turned back, and they import to what they came from.
        VuzOvav again;
        const bool tokyo = imported.StartsWith(zvl::WString(L"JAPAN-JAPAN_"));
        ImportJapaneseZoneName(again, exported, tokyo ? zvl::WString(L"TD") : zvl::WString(L"JGD2011"));
        const zvl::WString back = again.GetSecondName();
        // "JAPAN2000-JAPAN_9" exports as "9(X,Y)", which imports as the padded "..._09".
        if (back.Compare(imported) != 0 && back.Compare(imported.Left(imported.GetLength() - 1) + L"0" + imported.Right(1)) != 0)
            std::abort();
    }

    for (int zone = 1; zone <= 19; ++zone) {
        const zvl::WString outside = zvl::WString::Format(L"%d(X,Y)", zone);
        VuzOvav z;
        ImportJapaneseZoneName(z, outside, second);
        ExportJapaneseZoneName(z);
        if (z.GetSecondName().Compare(outside) != 0)
            std::abort();
    }
    return 0;
}
