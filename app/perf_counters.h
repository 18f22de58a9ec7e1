// What the benchmarks count: heap allocations (a global operator new that counts, linked
// into every binary that asks for the count), retired instructions of this thread where
// the kernel lets us read them, and the process's peak resident memory.
#pragma once

#include <cstdint>

namespace app {

// Heap allocations made so far by every thread of the process.
uint64_t allocationCount();

// Peak resident set size of the process, in MB.
double peakRssMb();

// Counts the instructions this thread retires; reads 0 where perf events are not allowed.
class InstructionCounter {
 public:
  InstructionCounter();
  ~InstructionCounter();
  InstructionCounter(const InstructionCounter&) = delete;
  InstructionCounter& operator=(const InstructionCounter&) = delete;
  bool available() const { return fd_ >= 0; }
  void start();
  // Instructions since start().
  long long stop();

 private:
  int fd_ = -1;
};

}  // namespace app
