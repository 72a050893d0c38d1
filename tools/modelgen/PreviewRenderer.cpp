/*
 * Draws a model from the side, front and top with a small software rasteriser and saves the three
 * views next to each other in one PNG. WritePreview collects the posed mesh nodes, fits one scale
 * to their bounds, and gives each view its own Canvas. There the grid goes down first, then opaque
 * triangles, then see-through ones, and the finished canvas is copied into its third of the image.
 * The order matters because the canvas blends straight into its pixels and only opaque triangles
 * update its depth buffer.
 */
#include "PreviewRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "MeshBuilder.h"
#include "PlacedNodes.h"

namespace crumple::modelgen {

namespace {

using platform::Material;

/// One orthographic view: world point → (column, row, depth toward the viewer).
struct View {
    // Axes are numbered 0 for x, 1 for y and 2 for z. A signU of -1 mirrors the columns, and after
    // signDepth a larger depth is nearer the viewer.
    int axisU, axisV, axisDepth;
    float signU, signDepth;
};

class Canvas {
public:
    Canvas(int size, float metres, Vec3 centre)
        : size_(size), scale_(size / metres), centre_(centre) {
        rgb_.assign(static_cast<std::size_t>(size * size * 3), 235);
        // Minus infinity is farther than any surface, so the first triangle at a pixel passes the
        // depth test.
        depth_.assign(static_cast<std::size_t>(size * size),
                      -std::numeric_limits<float>::infinity());
    }

    // Turns each pixel back into world coordinates and greys those within half a pixel of a whole
    // metre, giving lines about one pixel wide. It leaves the depth buffer alone, so it must run
    // before the triangles, which then cover it.
    void Grid(const View& v) {
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                float wu = (x - size_ * 0.5f) / scale_ * v.signU + Axis(centre_, v.axisU);
                float wv = (size_ * 0.5f - y) / scale_ + Axis(centre_, v.axisV);
                if (std::fabs(wu - std::round(wu)) * scale_ < 0.5f ||
                    std::fabs(wv - std::round(wv)) * scale_ < 0.5f)
                    Put(x, y, {0.8f, 0.8f, 0.8f, 1}, 1);
            }
        }
    }

    void Triangle(const View& v, const Vec3 (&p)[3], const Vec3 (&n)[3], const Color (&c)[3],
                  float alpha) {
        float sx[3], sy[3], sz[3];
        for (int i = 0; i < 3; ++i) {
            sx[i] =
                size_ * 0.5f + (Axis(p[i], v.axisU) - Axis(centre_, v.axisU)) * v.signU * scale_;
            sy[i] = size_ * 0.5f - (Axis(p[i], v.axisV) - Axis(centre_, v.axisV)) * scale_;
            sz[i] = Axis(p[i], v.axisDepth) * v.signDepth;
        }
        // Twice the signed area on screen. Both signs are accepted, so triangles show from either
        // side and mirrored views need no special case; edge-on ones are dropped, since the
        // weights below divide by it.
        float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
        if (std::fabs(area) < 1e-9f)
            return;
        // The bounding box is cut to the canvas, which keeps the pixel and depth indices in range
        // for triangles that stick out.
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({sx[0], sx[1], sx[2]}))));
        int x1 = std::min(size_ - 1, static_cast<int>(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({sy[0], sy[1], sy[2]}))));
        int y1 = std::min(size_ - 1, static_cast<int>(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
        const Vec3 light = Normalized({-0.4f, 0.8f, 0.45f});
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                // Each weight is the share of the area opposite its corner, so it is 1 at that
                // corner and 0 on the far edge. Dividing by the signed area makes all three
                // positive inside for either winding.
                float w0 = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
                float w1 = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
                float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0)
                    continue;
                float z = w0 * sz[0] + w1 * sz[1] + w2 * sz[2];
                Vec3 normal = Normalized(n[0] * w0 + n[1] * w1 + n[2] * w2);
                // The light is fixed in world space, so a surface has the same brightness in all
                // three views: 0.35 when turned away, up to 1 when facing it.
                float lit = 0.35f + 0.65f * std::max(0.0f, Dot(normal, light));
                Color col{(c[0].r * w0 + c[1].r * w1 + c[2].r * w2) * lit,
                          (c[0].g * w0 + c[1].g * w1 + c[2].g * w2) * lit,
                          (c[0].b * w0 + c[1].b * w1 + c[2].b * w2) * lit, 1};
                std::size_t i = static_cast<std::size_t>(y * size_ + x);
                // Equal depth passes, so of two surfaces in the same plane the one drawn later
                // wins.
                if (z < depth_[i])
                    continue;
                // See-through pixels don't claim the depth, so they never hide what is drawn after
                // them; they blend in drawing order, not sorted by distance.
                if (alpha >= 1)
                    depth_[i] = z;
                Put(x, y, col, alpha);
            }
        }
    }

    // `left` is in pixels, and the image must be at least left + size_ wide and size_ tall.
    void CopyInto(std::vector<std::uint8_t>& image, int imageWidth, int left) const {
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                for (int k = 0; k < 3; ++k)
                    image[static_cast<std::size_t>((y * imageWidth + left + x) * 3 + k)] =
                        rgb_[static_cast<std::size_t>((y * size_ + x) * 3 + k)];
            }
        }
    }

private:
    static float Axis(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
    void Put(int x, int y, Color c, float alpha) {
        std::size_t i = static_cast<std::size_t>((y * size_ + x) * 3);
        const float rgb[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k) {
            float old = rgb_[i + static_cast<std::size_t>(k)] / 255.0f;
            // Moves the old value toward the new one by alpha: white at 0.5 over the background's
            // 235 gives 245. The clamp keeps the result within a byte.
            float value = old + (std::clamp(rgb[k], 0.0f, 1.0f) - old) * alpha;
            rgb_[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value * 255 + 0.5f);
        }
    }

    // Width and height in pixels; scale_ below is pixels per metre.
    int size_;
    float scale_;
    Vec3 centre_;
    std::vector<std::uint8_t> rgb_;
    std::vector<float> depth_;
};

}  // namespace

void WritePreview(const platform::ModelAsset& model, const std::filesystem::path& png,
                  int viewSize) {
    std::vector<Placed> placed;
    Collect(model.root, Quat::Identity(), Vec3::Zero(), placed);
    // The bounds start inside out, so the first vertex sets both ends.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const Placed& p : placed) {
        for (Vec3 v : p.node->mesh->Vertices()) {
            Vec3 w = p.position + p.rotation * v;
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
    }
    Vec3 centre = (lo + hi) * 0.5f;
    // The largest extent sets the scale for all three views, so they can be compared, with a
    // margin added: a 4 m model gets 4.6 m of canvas.
    float metres = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}) * 1.1f + 0.2f;
    // Side (from +x, front to the right), front (from +z), top (from +y, front up).
    const View views[3] = {{2, 1, 0, 1, 1}, {0, 1, 2, -1, 1}, {0, 2, 1, -1, 1}};
    std::vector<std::uint8_t> image(static_cast<std::size_t>(viewSize * 3 * viewSize * 3));
    for (int k = 0; k < 3; ++k) {
        Canvas canvas(viewSize, metres, centre);
        canvas.Grid(views[k]);
        // Opaque first, then see-through surfaces over them.
        for (bool transparentPass : {false, true}) {
            for (const Placed& p : placed) {
                const platform::Mesh& mesh = *p.node->mesh;
                const auto& tris = mesh.Triangles();
                const auto& subs = mesh.SubMeshes();
                for (std::size_t s = 0; s < subs.size(); ++s) {
                    const auto& mats = p.node->materials;
                    // Submeshes beyond the end of the material list share its last entry, so the
                    // list must not be empty.
                    const Material& m = *mats[std::min(s, mats.size() - 1)];
                    if (m.IsTransparent() != transparentPass)
                        continue;
                    Color base = m.GetColor();
                    for (std::uint32_t t = subs[s].indexStart;
                         t + 2 < subs[s].indexStart + subs[s].indexCount; t += 3) {
                        Vec3 pos[3], nor[3];
                        Color col[3];
                        for (int c = 0; c < 3; ++c) {
                            std::uint32_t i = tris[t + static_cast<std::uint32_t>(c)];
                            pos[c] = p.position + p.rotation * mesh.Vertices()[i];
                            // Normals are only rotated; adding the position would spoil their
                            // direction.
                            nor[c] = p.rotation * mesh.Normals()[i];
                            Color vc = mesh.Colors().empty() ? Color::White() : mesh.Colors()[i];
                            Color tex = Color::White();
                            // The texture is read once per vertex and blended across the triangle
                            // with the colours, so detail finer than the mesh doesn't show.
                            if (m.texture && !mesh.Uvs().empty()) {
                                const auto& tx = *m.texture;
                                platform::Vec2 uv = mesh.Uvs()[i];
                                // Wraps the texel for repeating textures. The remainder of a
                                // negative number is negative in C++, hence the added width: with
                                // 4 texels, uv.x -0.25 gives -1, then 3.
                                int u =
                                    ((static_cast<int>(std::floor(uv.x * tx.width)) % tx.width) +
                                     tx.width) %
                                    tx.width;
                                int v =
                                    ((static_cast<int>(std::floor(uv.y * tx.height)) % tx.height) +
                                     tx.height) %
                                    tx.height;
                                const std::uint8_t* px =
                                    &tx.rgba[static_cast<std::size_t>((v * tx.width + u) * 4)];
                                tex = {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
                            }
                            col[c] = {base.r * vc.r * tex.r, base.g * vc.g * tex.g,
                                      base.b * vc.b * tex.b, 1};
                        }
                        canvas.Triangle(views[k], pos, nor, col, transparentPass ? base.a : 1.0f);
                    }
                }
            }
        }
        canvas.CopyInto(image, viewSize * 3, k * viewSize);
    }
    // Unlike WritePng, this makes no folder, so the one for `png` must already exist. The stride
    // is three views of three bytes per pixel.
    if (!stbi_write_png(png.string().c_str(), viewSize * 3, viewSize, 3, image.data(),
                        viewSize * 9))
        throw std::runtime_error(png.string() + ": cannot write the preview");
}

}  // namespace crumple::modelgen
