// The shutdown steps: registered as the program starts, run once it ends
// (normally, at the end of the session, or after a start-up failure) in the
// reverse order of their registration, each exactly once.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace quelvan::app {

class Shutdown {
 public:
  Shutdown() = default;
  Shutdown(const Shutdown&) = delete;
  Shutdown& operator=(const Shutdown&) = delete;
  ~Shutdown() { Run(); }

  void Register(std::function<void()> step) { steps_.push_back(std::move(step)); }

  // Runs every step not yet run, last registered first. A step that throws
  // does not keep the others from running.
  void Run() noexcept {
    while (!steps_.empty()) {
      std::function<void()> step = std::move(steps_.back());
      steps_.pop_back();
      try {
        step();
      } catch (...) {
      }
    }
  }

 private:
  std::vector<std::function<void()>> steps_;
};

}  // namespace quelvan::app
