// Whole-container conversions: datasets split by feature code, paired-point surfaces to areas.

#include "qvObjects/QVData.h"

#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVPairedPointSurface.h"
#include "qvUtils/QVDataCloner.h"

#include <memory>
#include <vector>

namespace zvl::qv {

namespace {

// A new empty dataset with source's extent and coordinate system.
QVDataset* NewSplitDataset(const zvl::WString& name, QVDataset& source)
{
    auto* dataset = new QVDataset(name, 0, false);
    if (QVDatasetExtent* extent = source.GetExtent())
    {
        auto* copy = new QVDatasetExtent();
        *copy = *extent;
        dataset->SetExtent(copy);
    }
    dataset->SetCoordinateSystem(source.GetCoordinateSystem());
    return dataset;
}

} // namespace

void QVData::SplitDatasetByCode(QVDataset* source, std::vector<QVDataset*>& out, QVDataCloner& cloner)
{
    QVDataDictionary* dictionary = GetOrCreateDataDictionary();
    dictionary->ResetIteration();
    while (QVFeatureCode* code = dictionary->NextFeatureCode())
    {
        if (!source->HasObjectWithCode(code))
            continue;
        QVDataset* dataset = NewSplitDataset(code->GetName(), *source);
        // Objects that the copies refer to are copied once and filed here.
        cloner.SetCurrentDatasets(nullptr, dataset);
        for (std::int32_t i = 0; i < source->GetObjectCount(); ++i)
        {
            QVDataObject* object = source->GetObject(i);
            if (!object)
                continue;
            const QVPointCode* found = object->FindCode(code->GetName(), false);
            if (!found)
                continue;
            // One copy per object and code: an object with two codes gets two copies.
            std::unique_ptr<QVDataObject> copy(cloner.CopyUnrecorded(object));
            if (!copy)
                continue;
            auto* only = new QVPointCode(found->GetDefinition());
            *only = *found;
            copy->QVPointCodeList::Clear();
            copy->AddCode(only);
            if (dataset->AddObject(copy.get()))
                copy.release();
        }
        out.push_back(dataset);
    }
    if (!source->HasUncodedObjects())
        return;
    QVDataset* dataset = NewSplitDataset(source->GetName(), *source);
    cloner.SetCurrentDatasets(nullptr, dataset);
    for (std::int32_t i = 0; i < source->GetObjectCount(); ++i)
    {
        QVDataObject* object = source->GetObject(i);
        if (!object || object->GetCodeCount() != 0)
            continue;
        std::unique_ptr<QVDataObject> copy(cloner.CopyUnrecorded(object));
        if (copy && dataset->AddObject(copy.get()))
            copy.release();
    }
    out.push_back(dataset);
}

bool QVData::SplitDatasetsByCode()
{
    if (m_datasets.empty())
        return false;
    // The copies are made within this container: layers map to themselves, and codes, symbols and
    // blocks to this container's items of their names (the same items), so nothing the new
    // datasets refer to dies with a work container.
    delete m_cloner;
    m_cloner = nullptr;
    QVDataCloner cloner(this, this);
    if (m_layersLibrary)
    {
        for (int i = 0; i < m_layersLibrary->GetLayerCount(); ++i)
            cloner.MapToItself(m_layersLibrary->GetLayer(i));
    }
    std::vector<QVDataset*> result;
    for (QVDataset* dataset : m_datasets)
    {
        if (!dataset || dataset->GetObjectCount() <= 0)
            continue;
        if (dataset->HasCodedObjects())
        {
            SplitDatasetByCode(dataset, result, cloner);
            continue;
        }
        // Copied whole into a dataset of its own, also when an earlier one has the same name.
        auto* copy = new QVDataset(dataset->GetName(), 0, false);
        result.push_back(copy);
        cloner.SetCurrentDatasets(dataset, copy);
        copy->CopyContents(*dataset, &cloner);
    }
    cloner.SetCurrentDatasets(nullptr, nullptr);
    for (QVDataset* dataset : m_datasets)
    {
        m_optionalValues.erase(dataset);
        delete dataset;
    }
    m_datasets = std::move(result);
    return true;
}

bool QVData::ConvertSurfacesToAreas()
{
    QVDataset* dataset = GetCurrentDataset();
    const int count = dataset->GetPairedSurfaceCount();
    for (int i = 0; i < count; ++i)
    {
        QVPairedPointSurface* surface = dataset->GetPairedSurface(i);
        if (!surface)
            continue;
        const auto points = static_cast<std::uint32_t>(surface->GetPointCount());
        for (int t = 0; t < surface->GetTriangleCount(); ++t)
        {
            const QVTriangle* triangle = surface->GetTriangle(static_cast<std::uint32_t>(t));
            // An index from a file may lie outside the vertex list.
            if (triangle->GetVertex(0) >= points || triangle->GetVertex(1) >= points ||
                triangle->GetVertex(2) >= points)
                continue;
            auto* area = new QVArea(true);
            if (const QVAreaDrawProperties* style = surface->GetAreaDrawProperties())
                area->SetStyle(style->Clone(nullptr));
            area->SetLayer(surface->GetLayer(), 0);
            for (int k = 0; k < 3; ++k)
            {
                const QVCoordTriple* p = surface->GetPoint(triangle->GetVertex(k));
                auto point = std::make_shared<QVPoint>();
                point->SetXYZ(p->x, p->y, p->z);
                area->AddVertexRef(std::shared_ptr<QVDataObject>(point), 0.0, false);
            }
            if (!dataset->AddObject(area))
                delete area;
        }
    }
    for (int i = count - 1; i >= 0; --i)
        dataset->RemovePairedSurface(i);
    return count > 0;
}

} // namespace zvl::qv
