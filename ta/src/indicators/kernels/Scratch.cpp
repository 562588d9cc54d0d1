#include "indicators/kernels/Scratch.h"

#include <utility>

namespace indikon::kernels {
namespace {

// Enough for the arrays one indicator holds at once; beyond it, arrays are freed as usual.
constexpr std::size_t kPooledArrays = 16;

std::vector<std::vector<double>>& pool() {
    thread_local std::vector<std::vector<double>> arrays;
    return arrays;
}

}  // namespace

ScratchValues::ScratchValues(std::size_t size) : size_(size) {
    if (size == 0)
        return;
    std::vector<std::vector<double>>& arrays = pool();
    if (!arrays.empty()) {
        buffer_ = std::move(arrays.back());
        arrays.pop_back();
    }
    if (buffer_.size() < size)
        buffer_.resize(size);
}

ScratchValues::~ScratchValues() {
    release();
}

ScratchValues::ScratchValues(ScratchValues&& other) noexcept
    : buffer_(std::move(other.buffer_)), size_(std::exchange(other.size_, 0)) {}

ScratchValues& ScratchValues::operator=(ScratchValues&& other) noexcept {
    if (this != &other) {
        release();
        buffer_ = std::move(other.buffer_);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void ScratchValues::release() noexcept {
    std::vector<std::vector<double>>& arrays = pool();
    if (!buffer_.empty() && arrays.size() < kPooledArrays) {
        try {
            arrays.push_back(std::move(buffer_));
        } catch (...) {
            // No room to keep it: it is freed with this object.
        }
    }
    buffer_ = {};
    size_ = 0;
}

}  // namespace indikon::kernels
