#include "qvObjects/QVObjects.h"

#include <gtest/gtest.h>

using namespace zvl::qv;

namespace {
struct Renamed : QVNamedObject
{
    int sets = 0;
    void SetName(const zvl::WString& n) override
    {
        ++sets;
        QVNamedObject::SetName(n);
    }
};
struct Ref : QVObjectRef
{
};
} // namespace

TEST(ObjectBases, DefaultsAndAssignmentKeepClass)
{
    QVNamedObject n;
    EXPECT_TRUE(n.GetName().IsEmpty());
    QVIntProperty p;
    EXPECT_EQ(p.GetInt(), 2u);
    Renamed r;
    QVNamedObject src;
    src.SetName(L"P1");
    static_cast<QVNamedObject&>(r) = src;
    EXPECT_EQ(r.GetName(), zvl::WString(L"P1"));
    r.SetName(L"P2");
    EXPECT_EQ(r.sets, 1); // still the derived operation after assignment
}

TEST(ObjectBases, CloneRefWithoutClonerKeepsPointer)
{
    Ref a, b;
    auto* fake = reinterpret_cast<QVDataObject*>(&a);
    a.SetRef(fake);
    b.CloneRef(a, nullptr);
    EXPECT_EQ(b.GetRef(), fake);
    Ref empty;
    b.CloneRef(empty, nullptr);
    EXPECT_EQ(b.GetRef(), nullptr);
}
