/*
 * Owns one descriptor. A move hands it over and leaves the source at -1, copying is deleted, and
 * destruction or move assignment closes what is held.
 */
#pragma once
// A POSIX file descriptor owned by one object and closed with it.

#include <unistd.h>

namespace zanor::platform {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
        // Without the self check, a self-move would close the descriptor it then keeps.
        if (this != &other) {
            Close();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    void Close() {
        if (fd_ >= 0)
            ::close(fd_);
        // Resetting to -1 makes a later Close, such as the destructor's, do nothing.
        fd_ = -1;
    }

    int fd_ = -1;
};

} // namespace zanor::platform
