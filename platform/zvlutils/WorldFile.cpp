#include "zvlutils/WorldFile.h"

#include "zvlutils/Files.h"
#include "zvlutils/StagedFile.h"

#include <charconv>
#include <cmath>
#include <string>

namespace zvl {

namespace {

void AppendValue(std::string& out, double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    out.append(buffer, result.ptr);
    out.push_back('\n');
}

} // namespace

WString WorldFile::PathFor(const WString& imagePath)
{
    if (imagePath.IsEmpty() || IsPathSeparator(imagePath[imagePath.GetLength() - 1]))
        return WString();
    const WString name = GetFileNamePart(imagePath);
    if (name == WString(L".") || name == WString(L".."))
        return WString();
    const int dot = name.ReverseFind(L'.');
    const int folderLength = imagePath.GetLength() - name.GetLength();
    if (dot <= 0 || dot + 1 >= name.GetLength())
    {
        // No extension (a leading dot names a hidden file, not an extension).
        WString base = dot + 1 >= name.GetLength() && dot > 0 ? imagePath.Left(folderLength + dot) : imagePath;
        base += L".wld";
        return base;
    }
    const WString extension = name.Mid(dot + 1);
    WString path = imagePath.Left(folderLength + dot + 1);
    path += extension[0];
    path += extension[extension.GetLength() - 1];
    path += L'w';
    // "a.www" would name the image itself.
    if (path == imagePath)
        path += L".wld";
    return path;
}

WorldFile::WorldFile(double a, double e, double b, double d, double x0, double y0, const WString& imagePath)
{
    const double cx = x0 + (a + b) / 2.0;
    const double cy = y0 + (d + e) / 2.0;
    for (double v : {a, d, b, e, cx, cy})
    {
        if (!std::isfinite(v))
        {
            m_error = L"a value of the mapping is not finite";
            return;
        }
    }
    // A folder is no image: "dir/." would otherwise put "dir.wld" beside the folder.
    const WString path = FolderExists(imagePath) ? WString() : PathFor(imagePath);
    if (path.IsEmpty())
    {
        m_error = WString(L"the image path \"") + imagePath + L"\" names no file";
        return;
    }
    std::string text;
    for (double v : {a, d, b, e, cx, cy})
        AppendValue(text, v);
    // Written beside the name, flushed and renamed over it; the folder is flushed after.
    StagedFile out;
    if (out.Open(path) && out.Write(text.data(), text.size()) && out.Commit())
        m_path = path;
    else
        m_error = out.GetError();
}

} // namespace zvl
