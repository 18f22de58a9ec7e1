/*
 * Supplies the figures benchmarks read: a running count of heap allocations, peak memory and
 * retired instructions. The replaced global operators add to one atomic counter and pass the work
 * to malloc and free. The instruction counter wraps a Linux perf event: the constructor opens it
 * stopped, and start and stop bracket the measured code.
 */
#include "app/perf_counters.h"

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Relaxed order is enough, because the count guards no other data. Frees are not subtracted, so it
// is a total and not the number of live blocks.
std::atomic<uint64_t> gAllocations{0};

void* counted(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc may return null for zero bytes, but operator new must return a real pointer, so at
  // least one byte is asked for.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Replacing these in the binary counts every allocation, also those inside the
// standard library and the physics package.
__attribute__((noinline)) void* operator new(std::size_t n) { return counted(n); }
__attribute__((noinline)) void* operator new[](std::size_t n) { return counted(n); }
__attribute__((noinline)) void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // This form reports failure by returning null, so it cannot go through counted, which throws.
  return std::malloc(n ? n : 1);
}
__attribute__((noinline)) void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
  return operator new(n, t);
}
// The deletes must be replaced along with the news, since memory from malloc has to go back
// through free.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace app {

uint64_t allocationCount() { return gAllocations.load(std::memory_order_relaxed); }

double peakRssMb() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  // Linux gives this figure in kilobytes: 204800 becomes 200 MB.
  return double(ru.ru_maxrss) / 1024.0;
}

InstructionCounter::InstructionCounter() {
  perf_event_attr a;
  // Fields not set below must be zero, or the kernel may refuse the request.
  std::memset(&a, 0, sizeof a);
  a.size = sizeof a;
  a.type = PERF_TYPE_HARDWARE;
  a.config = PERF_COUNT_HW_INSTRUCTIONS;
  a.disabled = 1;
  a.exclude_kernel = 1;
  a.exclude_hv = 1;
  // Process 0 and CPU -1 mean the calling thread on whichever CPU it runs. A refusal leaves fd_ at
  // -1, which turns start into a no-op and makes stop return 0.
  fd_ = int(syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
}

InstructionCounter::~InstructionCounter() {
  if (fd_ >= 0) close(fd_);
}

void InstructionCounter::start() {
  if (fd_ < 0) return;
  // Reset before enabling, so a counter used again starts from zero.
  ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
  ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
}

long long InstructionCounter::stop() {
  if (fd_ < 0) return 0;
  ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
  long long n = 0;
  if (read(fd_, &n, sizeof n) != sizeof n) return 0;
  return n;
}

}  // namespace app
