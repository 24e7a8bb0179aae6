// An importer that runs nothing, for targets that call the importer utilities directly.
#pragma once

#include "qvUtils/IImporter.h"

namespace qvfuzz {

class NullImporter : public zvl::qv::IImporter
{
public:
    using IImporter::IImporter;
    std::int32_t Run() override { return 0; }
};

} // namespace qvfuzz
