// A failed allocation of a grid's values, injected by this program's own operator new.
#include "qvObjects/QVRaster.h"

#include "support/LogCapture.h"
#include "support/ReplacedNew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Requests above this many bytes fail while it is not 0.
std::atomic<std::size_t> g_failAbove{0};

} // namespace

void* qvtest::Allocate(std::size_t size)
{
    const std::size_t limit = g_failAbove.load();
    if (limit != 0 && size > limit)
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void qvtest::Release(void* p) noexcept { std::free(p); }


TEST(Grid, AFailedAllocationLeavesTheGridAsItWas)
{
    zvl::qv::QVGrid grid;
    grid.SetSize(2, 2, 1.0);
    qvtest::LogCapture cap;
    g_failAbove = 1 << 20;
    grid.SetSize(65535, 65535, 0.0);
    g_failAbove = 0;
    EXPECT_TRUE(cap.Has("qvObjects/QVGrid", 110));
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetValueCount(), 4u);
    double value = 0.0;
    EXPECT_TRUE(grid.GetValue(1, 1, value));
    EXPECT_EQ(value, 1.0);
}
