/*
 * Submit puts the newest job in a single slot and wakes a worker thread, which takes it out and
 * writes it with the lock released, so callers can submit during a write. The slot, the flags and
 * the outcome are shared under mutex_. Flush waits on idle_, which the worker signals when a write
 * ends and no other job waits.
 */
#include "services/profile/ProfileWriter.h"

#include <span>

#include "frame/StorageEx.h"

namespace Infrastructure {

ProfileWriter& ProfileWriter::Get() {
  static ProfileWriter writer;
  return writer;
}

ProfileWriter::~ProfileWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // The thread finishes what was handed in before it stops.
  if (thread_.joinable()) thread_.join();
}

void ProfileWriter::Submit(std::string fullPath, std::vector<uint8_t> bytes) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = Job{std::move(fullPath), std::move(bytes)};
    // The thread starts with the first save; Run can't pass its own lock until this scope ends.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void ProfileWriter::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

ProfileWriter::Outcome ProfileWriter::LastOutcome() {
  std::lock_guard<std::mutex> lock(mutex_);
  return outcome_;
}

void ProfileWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || stop_; });
    if (!pending_) return;  // stopping with nothing left to write
    Job job = std::move(*pending_);
    pending_.reset();
    // Set before unlocking, or Flush would see an empty slot and return during the write.
    busy_ = true;
    lock.unlock();
    std::string error =
        Lumora::StorageEx::WriteFileDurably(job.path, std::span<const uint8_t>(job.bytes));
    lock.lock();
    busy_ = false;
    ++outcome_.written;
    outcome_.error = std::move(error);
    if (!pending_) idle_.notify_all();
  }
}

}  // namespace Infrastructure
