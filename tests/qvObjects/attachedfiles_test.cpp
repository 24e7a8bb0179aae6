#include "qvObjects/QVAttachedFiles.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zvl::qv;

TEST(AttachedFiles, EntryValuesByIndex)
{
    QVAttachedFile entry;
    for (int i : {0, 1, 2, 3, -1})
        EXPECT_EQ(entry.GetValue(i), 0.0) << i;
    entry.SetValue(5, 1.0);
    entry.SetValue(-1, 1.0);
    entry.SetValue(2, 4.0);
    EXPECT_EQ(entry.GetValue(2), 4.0);
    EXPECT_EQ(entry.GetValue(5), 0.0);
    entry.SetFilePath(zvl::WString(L"/x/a.pdf"));
    entry = entry;
    EXPECT_EQ(entry.GetStoredFilePath(), zvl::WString(L"/x/a.pdf"));
    entry.Reset();
    EXPECT_EQ(entry.GetValue(2), 0.0);
    EXPECT_TRUE(entry.GetStoredFilePath().IsEmpty());
}

TEST(AttachedFiles, ListCopiesAreDeep)
{
    QVAttachedFileList list;
    for (const wchar_t* name : {L"/x/a.pdf", L"/x/b.jpg"})
    {
        auto* entry = new QVAttachedFile();
        entry->SetFilePath(zvl::WString(name));
        entry->SetValue(0, 1.5);
        list.Add(entry);
    }
    std::unique_ptr<QVAttachedFileList> copy(QVAttachedFileList::Clone(list));
    ASSERT_EQ(copy->GetCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NE(copy->Get(i), list.Get(i));
        EXPECT_EQ(copy->Get(i)->GetStoredFilePath(), list.Get(i)->GetStoredFilePath());
        EXPECT_EQ(copy->Get(i)->GetValue(0), 1.5);
    }
    copy->Get(0)->SetValue(0, 9.0);
    EXPECT_EQ(list.Get(0)->GetValue(0), 1.5);

    QVAttachedFileList empty;
    EXPECT_EQ(empty.Get(0), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Get(2), nullptr);
}
