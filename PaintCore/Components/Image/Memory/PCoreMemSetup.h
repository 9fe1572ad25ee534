#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// One rung of the memory manager's ladder of block sizes.
struct PCoreMemLevel
{
    uint32_t blockSize;   // bytes
    int32_t maxCount;     // blocks a large level may create; level 7 grows past it
    int32_t count;        // blocks created so far
};

constexpr int kMemLevelCount = 8;

// Where the manager's memory comes from: the system allocator, unless a test
// puts a counting or failing source in its place.
struct PCoreMemSource
{
    void* (*alloc)(size_t size);
    void* (*realloc)(void* p, size_t size);
    void (*free)(void* p);
};

// The system allocator and the machine's physical memory in KiB (capped by the
// control group's limit where one is set).
void* PCoreSystemAlloc(size_t size);
void* PCoreSystemRealloc(void* p, size_t size);
void PCoreSystemFree(void* p);
uint64_t PCoreMachineMemoryKiB();
// Gives the system back what the system allocator keeps of memory freed to
// it, where the allocator can (glibc: all of its arenas); nothing elsewhere.
void PCoreSystemTrim();

// Everything the manager takes from its surroundings at start-up.
struct PCoreMemSetup
{
    std::array<PCoreMemLevel, kMemLevelCount> levels;
    PCoreMemSource source;
    // Physical memory in KiB (the control group's limit where one is set).
    uint64_t (*physicalMemoryKiB)();
    // The budget in MB; 0 derives it from the physical memory.
    uint64_t budgetMB;

    // The production ladder (300 MiB down to 2 MiB, 692 MiB in first blocks), the
    // system allocator and the machine's memory.  Constant, so that the manager's
    // setup is in place before any static initialiser can allocate.
    static constexpr PCoreMemSetup standard()
    {
        return PCoreMemSetup{
            {{
                {314572800, 2, 0},
                {209715200, 2, 0},
                {104857600, 2, 0},
                {52428800, 2, 0},
                {26214400, 2, 0},
                {10485760, 5, 0},
                {5242880, 10, 0},
                {2097152, 1, 0},
            }},
            {&PCoreSystemAlloc, &PCoreSystemRealloc, &PCoreSystemFree},
            &PCoreMachineMemoryKiB,
            0,
        };
    }
};
