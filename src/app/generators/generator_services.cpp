/*
 * Routes the generators' clock, sleeps and random numbers through one pointer, which starts at the
 * real services. ScopedGeneratorServices points it at its own set and restores the previous target
 * when destroyed, so scopes nest.
 */
#include "app/generators/generator_services.h"

#include <thread>

#include "app/generators/worker_thread.h"
#include "platform/crypto/random.h"

namespace Program {

namespace {

const GeneratorServices kRealServices{
    [] { return MonotonicClock::now(); },
    WorkerThread::Sleep,
    [](std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); },
    [](std::int32_t low, std::int32_t high) { return Platform::RandomInt32(low, high); },
};

const GeneratorServices* current = &kRealServices;

}  // namespace

const GeneratorServices& CurrentGeneratorServices() { return *current; }

// Only the address is stored, so `services` must outlive this scope.
ScopedGeneratorServices::ScopedGeneratorServices(const GeneratorServices& services) : previous_(current) {
    current = &services;
}

ScopedGeneratorServices::~ScopedGeneratorServices() { current = previous_; }

}  // namespace Program
