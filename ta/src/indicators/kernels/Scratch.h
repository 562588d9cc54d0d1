// Work arrays of the window kernels, taken from a small pool of the calling thread and handed back when
// done. An indicator over a full record set needs several arrays of a few hundred kilobytes each; fresh
// ones would be mapped, zeroed and faulted in page by page on every call (and the heap trimmed again
// after it), costing more than the sums they hold.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace indikon::kernels {

class ScratchValues {
public:
    ScratchValues() = default;
    // `size` values of unspecified content.
    explicit ScratchValues(std::size_t size);
    ~ScratchValues();
    ScratchValues(ScratchValues&& other) noexcept;
    ScratchValues& operator=(ScratchValues&& other) noexcept;
    ScratchValues(const ScratchValues&) = delete;
    ScratchValues& operator=(const ScratchValues&) = delete;

    double* data() { return buffer_.data(); }
    const double* data() const { return buffer_.data(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    double& operator[](std::size_t index) { return buffer_[index]; }
    double operator[](std::size_t index) const { return buffer_[index]; }
    operator std::span<const double>() const { return {buffer_.data(), size_}; }

private:
    void release() noexcept;

    std::vector<double> buffer_;
    std::size_t size_ = 0;
};

}  // namespace indikon::kernels
