// Floor for the start-up benchmark: a process that does nothing but say so.
#include <cstdio>

int main()
{
    std::puts("READY");
    return 0;
}
