/*
 * Compares the library's ResolveDrawProperty with a handwritten chain of lookups that finds the
 * colour of a point. Both runs walk the same million points of one shared scene and add up the
 * colours they find. The points are spread over five sources of colour, so neither run can settle
 * on a single path. The scene is built once, on first use, and the runs only read it.
 */
#include "qvObjects/QVDrawResolution.h"

#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVObjects.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

using namespace zvl::qv;

namespace {

// Returns a raw pointer that the callers pass straight on to a layer, a feature code or a point;
// nothing here deletes it.
QVPointDrawProperties* Colour(std::uint32_t colour, QVStyleMode mode)
{
    auto* p = new QVPointDrawProperties();
    p->SetColor(colour);
    p->SetColorMode(mode);
    return p;
}

// Points whose colour comes, in a random mix, from their own style, their own layer, their
// feature code, that code's layer or the default layer.
struct Scene
{
    // The points refer to these layers and codes by address. They are declared before the points
    // so that they are destroyed after them, and a Scene must not be copied or moved.
    QVLayer ownLayer;
    QVLayer codeLayer;
    QVLayer defaultLayer;
    QVFeatureCode explicitCode{L"TREE"};
    QVFeatureCode byLayerCode{L"FENCE"};
    std::vector<std::unique_ptr<QVPoint>> points;

    explicit Scene(int n)
    {
        // Each source has a colour of its own: 1 own layer, 2 default layer, 3 feature code, 4 the
        // code's layer and 7 the point's style. The by-layer styles carry 0, so a wrong step in
        // the resolution would change the sum.
        ownLayer.SetDrawProperties(0, Colour(1, QVStyleModeExplicit));
        codeLayer.SetDrawProperties(0, Colour(4, QVStyleModeExplicit));
        defaultLayer.SetDrawProperties(0, Colour(2, QVStyleModeExplicit));
        explicitCode.SetDrawProperties(0, Colour(3, QVStyleModeExplicit));
        byLayerCode.SetDrawProperties(0, Colour(0, QVStyleModeByLayer));
        byLayerCode.SetLayer(&codeLayer);

        // The fixed seed gives the same mix in every run.
        std::mt19937 random(17);
        points.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
        {
            auto point = std::make_unique<QVPoint>();
            switch (random() % 5)
            {
            case 0: point->SetStyle(Colour(7, QVStyleModeExplicit)); break;
            case 1:
                point->SetStyle(Colour(0, QVStyleModeByLayer));
                point->SetLayer(&ownLayer);
                break;
            case 2: point->AddCode(new QVPointCode(&explicitCode)); break;
            case 3: point->AddCode(new QVPointCode(&byLayerCode)); break;
            // About one point in five gets neither style nor code and is left to the default
            // layer, colour 2.
            default: break;
            }
            points.push_back(std::move(point));
        }
    }
};

Scene& SharedScene()
{
    static Scene scene(1000000);
    return scene;
}

void BM_ResolveColour(benchmark::State& state)
{
    Scene& scene = SharedScene();
    for (auto _ : state)
    {
        std::uint64_t sum = 0;
        for (const auto& point : scene.points)
        {
            // Reset for each point, so that a lookup without result adds 0 and not the colour of
            // the point before.
            std::uint32_t colour = 0;
            ResolveDrawProperty(QVColorProperty{}, 0, *point, colour, &scene.defaultLayer, nullptr);
            sum += colour;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scene.points.size()));
}

// The same sources read field by field, without the property tables.
void BM_ResolveColour_Baseline(benchmark::State& state)
{
    Scene& scene = SharedScene();
    for (auto _ : state)
    {
        std::uint64_t sum = 0;
        for (const auto& point : scene.points)
        {
            std::uint32_t colour = 0;
            // The conditions below do the work: TryGetColor writes the colour as it succeeds,
            // which is why two branches are empty. A style with colour 7 ends at the first test,
            // and a by-layer style goes on to the point's layer and gets 1.
            const QVDrawProperties* style = point->GetStyle();
            if (style && style->TryGetColor(colour))
            {
            }
            else if (style && style->IsColorByLayer() && point->GetLayer() &&
                     point->GetLayer()->GetDrawProperties(0) &&
                     point->GetLayer()->GetDrawProperties(0)->TryGetColor(colour))
            {
            }
            else if (point->GetCodeCount() > 0 && point->GetCode(0) && point->GetCode(0)->GetDefinition())
            {
                const QVFeatureCode* code = point->GetCode(0)->GetDefinition();
                const QVDrawProperties* p = code->GetDrawProperties(0);
                // If the code has a colour of its own, TryGetColor has stored it and the rest of
                // the condition is skipped, as for 3. A by-layer code goes on to its layer and
                // gets 4.
                if (p && !p->TryGetColor(colour) && p->IsColorByLayer() && code->GetLayer() &&
                    code->GetLayer()->GetDrawProperties(0))
                    code->GetLayer()->GetDrawProperties(0)->TryGetColor(colour);
            }
            else if (const QVDrawProperties* d = scene.defaultLayer.GetDrawProperties(0))
            {
                d->TryGetColor(colour);
            }
            sum += colour;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scene.points.size()));
}

BENCHMARK(BM_ResolveColour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolveColour_Baseline)->Unit(benchmark::kMillisecond);

} // namespace
