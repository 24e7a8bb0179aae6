/*
 * Keeps road-survey records in memory: an item carries five numbers, two texts and a borrowed
 * feature code, and a named list holds items by pointer. Items are handed over through AddItem and
 * read back by index. Copying a list gives it items of its own, though they may share feature
 * codes with the source.
 */
#pragma once

#include "QVExport.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

class QVDataCloner;
class QVFeatureCode;

// One road-survey item: a feature code with five values and two texts.
class QV_API QVRoadSurveyItem
{
public:
    QVRoadSurveyItem() = default;
    // Memberwise, so both items point at the same feature code.
    QVRoadSurveyItem(const QVRoadSurveyItem&) = default;
    QVRoadSurveyItem& operator=(const QVRoadSurveyItem&) = default;
    virtual ~QVRoadSurveyItem() = default;

    QVFeatureCode* GetFeatureCode() const { return m_code; }
    void SetFeatureCode(QVFeatureCode* code) { m_code = code; }
    std::uint64_t GetValue(int index) const { return index >= 0 && index < 5 ? m_values[index] : 0; }
    // An index outside 0 to 4 is ignored: SetValue(5, v) changes nothing and GetValue(5) reads 0.
    void SetValue(int index, std::uint64_t value)
    {
        if (index >= 0 && index < 5)
            m_values[index] = value;
    }
    const zvl::WString& GetFirstText() const { return m_text1; }
    void SetFirstText(const zvl::WString& text) { m_text1 = text; }
    const zvl::WString& GetSecondText() const { return m_text2; }
    void SetSecondText(const zvl::WString& text) { m_text2 = text; }

    void CopyFrom(const QVRoadSurveyItem& source, QVDataCloner* cloner);
    // The caller owns the result until a list takes it.
    QVRoadSurveyItem* Clone(QVDataCloner* cloner) const;

private:
    std::uint64_t m_values[5] = {};
    // Not owned: the item never deletes it, so the code must outlive its use here.
    QVFeatureCode* m_code = nullptr;
    zvl::WString m_text1;
    zvl::WString m_text2;
};

// A named list of road-survey items; owns them.
class QV_API QVRoadSurveyList : public QVNamedObject
{
public:
    QVRoadSurveyList() = default;
    QVRoadSurveyList(const QVRoadSurveyList& other);
    QVRoadSurveyList& operator=(const QVRoadSurveyList& other);
    ~QVRoadSurveyList() override;

    bool AddItem(QVRoadSurveyItem* item);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    QVRoadSurveyItem* GetItem(int index) const;
    void CopyFrom(const QVRoadSurveyList& source, QVDataCloner* cloner);
    QVRoadSurveyList* Clone() const;

private:
    std::vector<QVRoadSurveyItem*> m_items;
};

} // namespace zvl::qv
