#include "zvlutils/WString.h"

#include <cstdio>

int main()
{
    zvl::WString s(L"consumer");
    s += L" ok";
    std::printf("%s\n", s.ToUtf8().c_str());
    return s.Compare(L"consumer ok") == 0 ? 0 : 1;
}
