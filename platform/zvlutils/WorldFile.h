#pragma once

#include "zvlutils/Export.h"
#include "zvlutils/WString.h"

namespace zvl {

// The world file of a raster image: the affine mapping x = a·c + b·r + x0, y = d·c + e·r + y0 from
// pixel (column c, row r, row 0 at the top, (0, 0) the top-left corner of the first pixel) to
// ground coordinates, written beside the image when constructed.
//
// The file holds six lines in the usual order a, d, b, e, then the centre of the top-left pixel
// x0 + (a + b) / 2 and y0 + (d + e) / 2, each with 17 significant digits in the "C" form. Its
// name is the image's with the extension made of the first and last letter of the image's
// extension followed by 'w' ("tif" -> "tfw", "jpg" -> "jgw"), or ".wld" appended for an image
// name without an extension or one whose world-file name would be its own ("a.www").
//
// The file is written as a new file in the image's folder, flushed to the disk and renamed over
// the name, and the folder is flushed after it (a StagedFile): whatever lies there (a symbolic link, a hard link)
// is replaced, never written through, and after a power loss the name holds either the old file or
// the whole new one. On failure nothing new is left in the folder and a file already there stays
// as it was; the one exception is a folder that cannot be flushed after the rename, where the new
// file is in place but the write still counts as failed.
class ZVLUTILS_API WorldFile
{
public:
    // Values in the order a, e, b, d, x0, y0. Nothing is written when a value is not finite, the
    // image path names a folder or the file cannot be written; GetPath is then empty.
    WorldFile(double a, double e, double b, double d, double x0, double y0, const WString& imagePath);

    // The path written; empty when nothing was written.
    const WString& GetPath() const { return m_path; }
    // Why nothing was written: a value that is not finite, an image path that names no file, or
    // the failed write with its path and the system's reason (which StagedFile also logged).
    // Empty when the file was written.
    const WString& GetError() const { return m_error; }

    // The world-file path that belongs to an image path; empty for an empty path, one ending in a
    // separator, "." or "..".
    static WString PathFor(const WString& imagePath);

private:
    WString m_path;
    WString m_error;
};

} // namespace zvl
