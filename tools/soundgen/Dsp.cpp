/*
 * Finishes a mixed buffer with tanh saturation, peak scaling and conversion to 16-bit samples,
 * each over the whole buffer in one go.
 */
#include "Dsp.h"

#include <algorithm>

namespace crumple::soundgen {

void Buffer::Normalize(double peak) {
    double loudest = 0;
    for (double s : samples)
        loudest = std::max(loudest, std::abs(s));
    // A silent buffer stays as it is, since the scaling below would divide by zero.
    if (loudest <= 0)
        return;
    for (double& s : samples)
        s *= peak / loudest;
}

void Buffer::Saturate(double drive) {
    // Dividing by it keeps a sample of 1 at 1.
    double norm = std::tanh(drive);
    for (double& s : samples)
        s = std::tanh(s * drive) / norm;
}

std::vector<std::int16_t> Buffer::ToPcm() const {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::clamp(samples[i], -1.0, 1.0) * 32767);
    return pcm;
}

}  // namespace crumple::soundgen
