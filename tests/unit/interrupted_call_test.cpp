#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "io/platform_io.hpp"
#include "support/pipe.hpp"

namespace console {
namespace {

using namespace std::chrono_literals;

std::atomic<int> interruptions{0};

void count_interruption(int /*signal*/) {
    interruptions.fetch_add(1);
}

// SIGUSR1 with a handler that asks for no restart: a read or write blocked when it arrives
// fails with EINTR, as it does in a process that handles a signal that way.
class InterruptingSignal {
  public:
    InterruptingSignal() {
        struct sigaction action {};
        action.sa_handler = count_interruption;
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, &previous_);
    }
    InterruptingSignal(const InterruptingSignal&) = delete;
    InterruptingSignal& operator=(const InterruptingSignal&) = delete;
    ~InterruptingSignal() { sigaction(SIGUSR1, &previous_, nullptr); }

  private:
    struct sigaction previous_ {};
};

std::string read_to_end(int fd) {
    std::string text;
    std::array<char, 4096> chunk{};
    for (ssize_t count = 0; (count = ::read(fd, chunk.data(), chunk.size())) > 0;) {
        text.append(chunk.data(), static_cast<std::size_t>(count));
    }
    return text;
}

// A thread that makes one blocking call; the test interrupts it while it waits in the call.
class BlockedCall {
  public:
    template <typename Call>
    explicit BlockedCall(Call call)
        : thread_([this, call] {
              thread_id_ = ::gettid();
              call();
              done_ = true;
          }) {}
    BlockedCall(const BlockedCall&) = delete;
    BlockedCall& operator=(const BlockedCall&) = delete;
    ~BlockedCall() { join(); }

    // Interrupts the call `times` times, each time once the thread sleeps in it again.
    void interrupt(int times) {
        const int before = interruptions.load();
        for (int i = 0; i < times && wait_until_sleeping(); ++i) {
            ::pthread_kill(thread_.native_handle(), SIGUSR1);
            while (interruptions.load() == before + i && !done_) {
                std::this_thread::sleep_for(1ms);
            }
        }
        EXPECT_EQ(interruptions.load(), before + times);
    }

    void join() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

  private:
    // The thread's state in the kernel's view: 'S' while it waits in a call.
    bool sleeping() const {
        const std::string path = "/proc/self/task/" + std::to_string(thread_id_) + "/stat";
        const int stat = ::open(path.c_str(), O_RDONLY);
        const std::string text = read_to_end(stat);
        ::close(stat);
        const std::size_t state = text.rfind(") ");
        return state != std::string::npos && text.compare(state + 2, 1, "S") == 0;
    }

    bool wait_until_sleeping() const {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done_ && (thread_id_ == 0 || !sleeping()) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        return !done_ && sleeping();
    }

    std::atomic<pid_t> thread_id_{0};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Fills the pipe until a write would block, and returns what it wrote.
std::string fill(int write_end) {
    const int flags = ::fcntl(write_end, F_GETFL);
    ::fcntl(write_end, F_SETFL, flags | O_NONBLOCK);
    std::string filled;
    const std::string chunk(4096, 'f');
    for (ssize_t count = 0; (count = ::write(write_end, chunk.data(), chunk.size())) > 0;) {
        filled.append(chunk, 0, static_cast<std::size_t>(count));
    }
    ::fcntl(write_end, F_SETFL, flags);
    return filled;
}

// A write into a full pipe waits; each signal that interrupts it before a byte has gone makes
// the write fail with EINTR, and the writer must try again: no byte lost or written twice.
TEST(InterruptedCall, WriteGoesOnAndEveryByteArrivesOnce) {
    const InterruptingSignal signal;
    test_support::Pipe pipe;
    const std::string filled = fill(pipe.writer());
    std::string payload;
    for (int i = 0; i < 20'000; ++i) {
        payload += std::to_string(i) + '\n';
    }
    std::atomic<bool> written{false};
    BlockedCall writer([&] {
        written = write_fully(pipe.writer(), payload);
        pipe.close_writer();
    });
    writer.interrupt(3);
    const std::string received = read_to_end(pipe.reader());
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_TRUE(received == filled + payload)
        << received.size() << " bytes received of " << filled.size() + payload.size();
}

// A read from an empty pipe waits; interrupted, it waits on for the byte that comes.
TEST(InterruptedCall, ReadGoesOnUntilAByteArrives) {
    const InterruptingSignal signal;
    test_support::Pipe pipe;
    std::array<char, 512> buffer{};
    std::atomic<long> count{0};
    BlockedCall reader([&] { count = FdByteSource(pipe.reader()).read(buffer.data(), 512); });
    reader.interrupt(3);
    ASSERT_EQ(::write(pipe.writer(), "7", 1), 1);
    reader.join();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(buffer[0], '7');
}

}  // namespace
}  // namespace console
