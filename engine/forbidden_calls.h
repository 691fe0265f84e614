// Forced into every engine source (engine/CMakeLists.txt, vrd_engine_rules):
// the engine reaches the machine - files, clocks, randomness, threads, the
// environment, other programs, the window - only through platform/. Calling
// the system directly is a compile error here rather than a review comment.
//
// A poisoned name is an error wherever it appears later, in headers too, so
// the standard and system headers that declare or use these names are read
// first; their include guards keep them from being read again after the
// poisoning.
#pragma once

// libstdc++'s <stdlib.h> (which the processor intrinsics' headers include)
// names rand, getenv and system; <algorithm> calls rand; <mutex> and
// <condition_variable> name the thread and the clocks; <filesystem> and
// <iosfwd> the file functions and streams.
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>

// Files: platform/file_io.h.
#pragma GCC poison fopen freopen fdopen tmpfile rename ifstream ofstream fstream filebuf
#pragma GCC poison is_regular_file create_directories
// Time and randomness: Platform::TickCount, Platform::RandomSeed.
#pragma GCC poison time clock clock_gettime gettimeofday steady_clock system_clock
#pragma GCC poison high_resolution_clock rand srand rand_r random_device
// Threads: platform/thread.h.
#pragma GCC poison thread jthread this_thread pthread_create
// The environment and other programs.
#pragma GCC poison getenv secure_getenv setenv putenv system popen
// The window's library, should its names ever reach the engine.
#pragma GCC poison SDL_GetTicks SDL_GetTicks64 SDL_GetPerformanceCounter SDL_Delay
#pragma GCC poison SDL_CreateThread SDL_RWFromFile
