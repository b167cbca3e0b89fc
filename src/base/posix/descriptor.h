#pragma once

#include <unistd.h>

#include <utility>

namespace quelp::sys {

// The one owner of a file descriptor; -1, the value with which the system reports a failure,
// holds none.
class UniqueDescriptor {
  public:
    explicit UniqueDescriptor(int descriptor) : descriptor_(descriptor) {}
    UniqueDescriptor(UniqueDescriptor&& other) noexcept
        : descriptor_(std::exchange(other.descriptor_, none)) {}
    UniqueDescriptor& operator=(UniqueDescriptor&&) = delete;
    UniqueDescriptor(const UniqueDescriptor&) = delete;
    UniqueDescriptor& operator=(const UniqueDescriptor&) = delete;
    ~UniqueDescriptor() {
        if (is_open()) {
            ::close(descriptor_);
        }
    }

    [[nodiscard]] bool is_open() const { return descriptor_ >= 0; }
    [[nodiscard]] int get() const { return descriptor_; }

  private:
    static constexpr int none = -1;

    int descriptor_;
};

}  // namespace quelp::sys
