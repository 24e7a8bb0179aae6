// Files, folders and prompts, staged progress and face corner orientation of the QVUtils unit.
#include "qvUtils/QVUtils.h"

#include "qvObjects/QVCoords.h"
#include "zvlutils/Files.h"
#include "zvlutils/TextReader.h"
#include "zvlutils/UiCallback.h"
#include "zvlutils/Values.h"

#include <cmath>
#include <mutex>
#include <utility>

namespace zvl::qv {

namespace {

std::mutex& AssistantFolderMutex()
{
    static std::mutex m;
    return m;
}

// Empty after loading; only SetAssistantFolder changes it.
zvl::WString assistantFolderOverride;

constexpr int kLinkLineLength = 512;

// A name that leads outside the folder by itself: rooted or with a drive.
bool IsRootedName(const zvl::WString& name)
{
    const std::wstring& s = name.str();
    if (s.empty())
        return false;
    if (s[0] == L'/' || s[0] == L'\\')
        return true;
    return s.size() >= 2 && s[1] == L':';
}

} // namespace

// Files and folders.

zvl::WString GetAssistantFolder()
{
    {
        // The lock covers only this block: the override is copied into the return value while it
        // is held, and the default path is built without it.
        std::lock_guard<std::mutex> lock(AssistantFolderMutex());
        if (!assistantFolderOverride.IsEmpty())
            return assistantFolderOverride;
    }
    return zvl::GetAppDataFolder() + L"/zvldata/qv_assist";
}

void SetAssistantFolder(zvl::WString folder)
{
    std::lock_guard<std::mutex> lock(AssistantFolderMutex());
    // An empty folder drops the override, and GetAssistantFolder goes back to its default.
    assistantFolderOverride = std::move(folder);
}

bool ConfirmOverwrite(const zvl::WString& path, const zvl::WString& question, int display)
{
    if (!zvl::FileExists(path))
        return true;
    const zvl::WString shown = zvl::PathDisplayText(display, path, true);
    // The caller's text is shown as it is; only the built-in text takes the path.
    const zvl::WString text = question.IsEmpty()
                                  ? zvl::WString(L"File ") + shown + L" already exists. Overwrite?"
                                  : question;
    return zvl::GetUiCallback().Ask(text, zvl::UiQuestionYesNo) == zvl::UiReplyYes;
}

void ScanLinkFiles(const zvl::WString& folder, std::map<zvl::WString, zvl::WString>& links)
{
    links.clear();
    for (const zvl::WString& file : zvl::ListFiles(folder, L"*.alk", zvl::ListFilesSorted)) {
        zvl::TextReader reader(kLinkLineLength);
        if (!reader.Open(folder + L"\\" + file))
            continue;
        zvl::WString line;
        int count = 0;
        // The first line holds the number of names that follow. A file without a readable number
        // is skipped, and a count of zero or less gives no links.
        if (!reader.ReadLine(line) || !zvl::ParseInt(line, count))
            continue;
        // Lines that cannot be read still count; the end of the file, or a read that fails, ends
        // the list.
        for (int i = 0; i < count && !reader.AtEnd() && !reader.HasError(); ++i) {
            if (!reader.ReadLine(line))
                continue;
            const zvl::WString path = folder + L"\\" + line;
            if (IsRootedName(line) || zvl::IsPathExcluded(path))
                continue;
            // The path depends on folder and name alone, so a name listed twice, in one file or in
            // two, ends as one entry with the same path.
            links[line] = path;
        }
        reader.Close();
    }
}

// Staged progress.

QVStagedProgress::QVStagedProgress(QVStagedProgress&& other) noexcept
    : m_lastStage(other.m_lastStage), m_lastPercent(other.m_lastPercent), m_stageShares(std::move(other.m_stageShares))
{
    // A moved-from std::map is valid but its content is unspecified, so it is emptied explicitly.
    other.m_stageShares.clear();
}

QVStagedProgress& QVStagedProgress::operator=(QVStagedProgress&& other) noexcept
{
    if (this != &other) {
        m_lastStage = other.m_lastStage;
        m_lastPercent = other.m_lastPercent;
        m_stageShares = std::move(other.m_stageShares);
        other.m_stageShares.clear();
    }
    return *this;
}

float QVStagedProgress::StageShare(std::uint64_t step, std::uint64_t stepCount) const
{
    // No stage registered counts as one.
    const std::size_t stages = m_stageShares.size();
    const float full = stages <= 1 ? 100.0f : static_cast<float>(100 / static_cast<std::int64_t>(stages));
    if (stepCount <= 1)
        return 100.0f;
    // Steps count from 0, so the last one, stepCount - 1, yields the full share: with two stages
    // and 11 steps, step 5 gives 50 * 5 / 10 = 25.
    return full * static_cast<float>(step) / static_cast<float>(stepCount - 1);
}

// The first call for a stage only registers it and returns 0 without calling a hook; later calls
// store the stage's share and return the floored sum over the stages. Register the stages up
// front, since a share depends on how many are known.
std::int32_t QVStagedProgress::Update(std::int32_t stage, std::uint64_t step, std::uint64_t stepCount)
{
    const auto found = m_stageShares.find(stage);
    if (found == m_stageShares.end()) {
        m_stageShares.emplace(stage, 0.0f);
        return 0;
    }
    if (stage != m_lastStage)
        OnStageChanged(stage, step, stepCount);
    found->second = StageShare(step, stepCount);
    float total = 0.0f;
    for (const auto& entry : m_stageShares)
        total += entry.second;
    // Fractions are cut, so 39.9 still counts as 39. The constant 2147483647.0f below is 2^31 once
    // rounded to float, hence the >= before the cast.
    const float p = std::floor(total);
    // Clamped so that a huge or NaN total stays a defined number.
    const std::int32_t percent =
        p >= 2147483647.0f ? 2147483647 : (p <= -2147483648.0f || std::isnan(p) ? 0 : static_cast<std::int32_t>(p));
    // Only a total that lands on a multiple of 5 is reported: a jump from 34 to 36 calls nothing,
    // and a 35 that follows a 35 is not reported again.
    if (percent % 5 == 0 && p != m_lastPercent)
        OnPercent(percent);
    m_lastStage = stage;
    m_lastPercent = p;
    return percent;
}

// Face corner orientation.

bool SamePlanarPosition(const QVCoordTriple& a, const QVCoordTriple& b)
{
    return a.x == b.x && a.y == b.y;
}

bool HasNonNegativeTurns(std::uint32_t count, const QVCoordTriple* corners)
{
    if (count == 0 || !corners)
        return true;
    // Each corner votes with the sign of its turn, so one inward corner of a quad is outvoted. The
    // unit square (0,0), (1,0), (1,1), (0,1) makes four left turns and gives 4. A zero or NaN
    // cross product does not vote.
    long sum = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const QVCoordTriple& a = corners[i];
        const QVCoordTriple& b = corners[(i + 1) % count];
        const QVCoordTriple& c = corners[(i + 2) % count];
        const double cross = (b.x - a.x) * (c.y - b.y) - (c.x - b.x) * (b.y - a.y);
        if (cross < 0)
            --sum;
        else if (cross > 0)
            ++sum;
    }
    return sum >= 0;
}

bool OrientFace(std::uint32_t& count, QVCoordTriple* corners)
{
    if (!corners || (count != 3 && count != 4))
        return false;
    if (count == 4) {
        for (std::uint32_t i = 1; i < count; ++i) {
            for (std::uint32_t j = i; j < count;) {
                if (!SamePlanarPosition(corners[j], corners[i - 1])) {
                    ++j;
                    continue;
                }
                // The last corner fills the gap and j stays put, so the corner just moved in is
                // tested too. This may change the order, but three remaining corners can differ
                // only in their turning sense, which is dealt with below.
                if (j != count - 1)
                    std::swap(corners[j], corners[count - 1]);
                --count;
            }
        }
    }
    if (count >= 3 && !HasNonNegativeTurns(count, corners)) {
        // Exchanging opposite corners turns 0,1,2,3 into 2,1,0,3, the same outline walked
        // backwards; exchanging neighbours would make a quad cross itself.
        if (count == 4)
            std::swap(corners[0], corners[2]);
        else
            std::swap(corners[0], corners[1]);
    }
    return false;
}

} // namespace zvl::qv
