/*
 * Renders a model in software, one picture per camera, and joins the pictures side by side into a
 * PNG. The node tree is first flattened into placed nodes; each triangle is then moved into camera
 * space, clipped at the near plane, projected, depth-tested and shaded pixel by pixel. Solid
 * materials are drawn before see-through ones, because blending needs the finished colours and
 * depths behind it. Each camera gets a fresh colour and depth buffer, while the placed nodes are
 * shared by all of them.
 */
#include "ScenePreview.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "MeshBuilder.h"
#include "PlacedNodes.h"

namespace crumple::modelgen {

namespace {

using platform::Material;

// Draw clips here for both kinds of camera; the perspective divide in Project relies on depths
// staying above zero.
constexpr float Near = 0.1f;  ///< (m)

/// A vertex on its way to the screen: camera-space position and what is interpolated.
struct Corner {
    Vec3 eye;  ///< x right, y up, z ahead of the camera (m)
    // Stays in world space, like the sun direction it is compared with, and need not be of unit
    // length after mixing.
    Vec3 normal;
    Color color;
    Vec2 uv;
};

// Blends in camera space, before the perspective divide, where straight-line interpolation along
// an edge is exact. t = 0 gives a and t = 1 gives b.
Corner Mix(const Corner& a, const Corner& b, float t) {
    auto lerp = [t](float x, float y) { return x + (y - x) * t; };
    return {a.eye + (b.eye - a.eye) * t,
            a.normal + (b.normal - a.normal) * t,
            {lerp(a.color.r, b.color.r), lerp(a.color.g, b.color.g), lerp(a.color.b, b.color.b),
             lerp(a.color.a, b.color.a)},
            {lerp(a.uv.x, b.uv.x), lerp(a.uv.y, b.uv.y)}};
}

// Picks the nearest texel without filtering and repeats the image outside 0 to 1.
Color Sample(const platform::Texture& t, Vec2 uv) {
    auto wrap = [](float f, int n) {
        // The remainder keeps the sign of the dividend, hence the correction below: with 4 texels,
        // f = -0.25 gives -1 and wraps to 3, while f = 1.25 gives 5 and wraps to 1.
        int i = static_cast<int>(std::floor(f * n)) % n;
        return i < 0 ? i + n : i;
    };
    const std::uint8_t* p = &t.rgba[static_cast<std::size_t>(
        (wrap(uv.y, t.height) * t.width + wrap(uv.x, t.width)) * 4)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

class Picture {
public:
    Picture(const PreviewCamera& camera, int width, int height)
        : camera_(camera), width_(width), height_(height) {
        forward_ = Normalized(camera.target - camera.eye);
        // Within about 8 degrees of vertical, world up is nearly parallel to the view and the
        // cross product would shrink towards zero, so z serves as up instead. A straight-down view
        // therefore has +z at the top of the picture.
        Vec3 up = std::fabs(forward_.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
        right_ = Normalized(Cross(up, forward_));
        // Needs no normalising, as both inputs are perpendicular unit vectors.
        up_ = Cross(forward_, right_);
        // Focal length in pixels from the vertical field of view: 360 rows at 60 degrees give 180
        // / tan 30° ≈ 312. Orthographic views don't use it.
        focal_ =
            height * 0.5f / std::tan(camera.fovDegrees * 0.5f * std::numbers::pi_v<float> / 180.0f);
        rgb_.resize(static_cast<std::size_t>(width * height));
        // Infinity lets the first surface at any pixel pass the depth test; the sky leaves no
        // depth of its own.
        depth_.assign(rgb_.size(), std::numeric_limits<float>::infinity());
        for (int y = 0; y < height; ++y) {
            float t = static_cast<float>(y) / height;
            Color sky{0.45f + 0.45f * t, 0.68f + 0.26f * t, 0.95f + 0.03f * t, 1};
            std::fill_n(rgb_.begin() + y * width, width, sky);
        }
    }

    Corner ToEye(Vec3 world, Vec3 normal, Color color, Vec2 uv) const {
        Vec3 d = world - camera_.eye;
        return {{Dot(d, right_), Dot(d, up_), Dot(d, forward_)}, normal, color, uv};
    }

    /// Clips a triangle to the near plane and fills what is left.
    void Draw(const Corner (&tri)[3], const Material& m) {
        // Walking the edges in order keeps the winding, which the culling in Fill depends on. The
        // result has no corners, three, or four when one corner is cut off.
        std::vector<Corner> poly;
        for (int i = 0; i < 3; ++i) {
            const Corner &a = tri[i], &b = tri[(i + 1) % 3];
            bool inA = a.eye.z > Near, inB = b.eye.z > Near;
            if (inA)
                poly.push_back(a);
            // The two depths differ whenever just one end is inside, so the division is never by
            // zero. From z = 0.5 to z = -0.3, t = -0.4 / -0.8 = 0.5, which lands on 0.1.
            if (inA != inB)
                poly.push_back(Mix(a, b, (Near - a.eye.z) / (b.eye.z - a.eye.z)));
        }
        // Splits the polygon into a fan around its first corner. Writing i + 1 < size, not i <
        // size - 1, keeps an empty polygon from wrapping the unsigned size.
        for (std::size_t i = 1; i + 1 < poly.size(); ++i)
            Fill(poly[0], poly[i], poly[i + 1], m);
    }

    void CopyInto(std::vector<std::uint8_t>& image, int imageWidth, int left) const {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const Color& c = rgb_[static_cast<std::size_t>(y * width_ + x)];
                // Three bytes per pixel in the wide image: with two 480-pixel pictures, the second
                // one's row 1 starts at (960 + 480) * 3 = 4320.
                std::uint8_t* out =
                    &image[static_cast<std::size_t>((y * imageWidth + left + x) * 3)];
                // Glow and additive blending can push a channel above 1, so it is clamped first;
                // adding 0.5 rounds to nearest, so 0.5 becomes 128.
                out[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
                out[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
                out[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
            }
        }
    }

private:
    /// Screen position; w is 1 / depth for perspective-correct interpolation.
    void Project(const Corner& c, float& sx, float& sy, float& w) const {
        // Orthographic: the span fills the picture's height, so 176 m over 360 rows is about 2
        // pixels per metre. With w = 1 the perspective correction in Fill changes nothing.
        if (camera_.span > 0) {
            float scale = height_ / camera_.span;
            sx = width_ * 0.5f + c.eye.x * scale;
            sy = height_ * 0.5f - c.eye.y * scale;
            w = 1;
        } else {
            sx = width_ * 0.5f + c.eye.x / c.eye.z * focal_;
            // Subtracted because rows count downwards while camera y points up.
            sy = height_ * 0.5f - c.eye.y / c.eye.z * focal_;
            w = 1 / c.eye.z;
        }
    }

    void Fill(const Corner& a, const Corner& b, const Corner& c, const Material& m) {
        const Corner* v[3] = {&a, &b, &c};
        float sx[3], sy[3], w[3];
        for (int i = 0; i < 3; ++i)
            Project(*v[i], sx[i], sy[i], w[i]);
        // Twice the signed area in pixels. With y pointing down, corners running clockwise on
        // screen give a positive value: (0,0), (1,0), (0,1) gives 1.
        float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
        // Back faces are culled as a renderer would, so a face wound the wrong way shows as a
        // hole.
        if (area <= 1e-9f)
            return;
        // The bounding box is cut to the picture; a triangle wholly outside leaves an empty range.
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({sx[0], sx[1], sx[2]}))));
        int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({sy[0], sy[1], sy[2]}))));
        int y1 =
            std::min(height_ - 1, static_cast<int>(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
        // Points from the surface towards the light.
        const Vec3 sun = Normalized({-0.35f, 0.85f, 0.4f});
        Color base = m.GetColor(), glow = m.GetColor("_EmissionColor");
        if (!m.HasColor("_EmissionColor"))
            glow = {0, 0, 0, 1};
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                // Each weight is the area of the part opposite its corner over the whole; one
                // below zero puts the pixel centre outside the triangle.
                float b0 = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
                float b1 = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
                float b2 = 1 - b0 - b1;
                if (b0 < 0 || b1 < 0 || b2 < 0)
                    continue;
                // Screen weights are scaled by 1 / depth and normalised again, or textures would
                // swim across slanted faces. Midway on screen between corners at 1 m and 4 m, the
                // weights become 0.8 and 0.2 and the depth 1.6 m, not 2.5 m.
                float k0 = b0 * w[0], k1 = b1 * w[1], k2 = b2 * w[2];
                float sum = k0 + k1 + k2;
                k0 /= sum, k1 /= sum, k2 /= sum;
                float depth = k0 * v[0]->eye.z + k1 * v[1]->eye.z + k2 * v[2]->eye.z;
                std::size_t i = static_cast<std::size_t>(y * width_ + x);
                // Equal depths pass, so the later of two coinciding surfaces is the one drawn.
                if (depth > depth_[i])
                    continue;
                Color col = Shade(*v[0], *v[1], *v[2], k0, k1, k2, m, base, glow, sun);
                Color& out = rgb_[i];
                // Neither blended case stores a depth, so see-through faces don't hide one
                // another, but solid ones still hide them.
                if (m.blend == Material::Blend::Additive) {
                    out = {out.r + col.r * col.a, out.g + col.g * col.a, out.b + col.b * col.a, 1};
                } else if (m.IsTransparent()) {
                    out = {out.r + (col.r - out.r) * col.a, out.g + (col.g - out.g) * col.a,
                           out.b + (col.b - out.b) * col.a, 1};
                } else {
                    out = col;
                    depth_[i] = depth;
                }
            }
        }
    }

    static Color Shade(const Corner& a, const Corner& b, const Corner& c, float k0, float k1,
                       float k2, const Material& m, Color base, Color glow, Vec3 sun) {
        Color vc{a.color.r * k0 + b.color.r * k1 + c.color.r * k2,
                 a.color.g * k0 + b.color.g * k1 + c.color.g * k2,
                 a.color.b * k0 + b.color.b * k1 + c.color.b * k2,
                 a.color.a * k0 + b.color.a * k1 + c.color.a * k2};
        Color tex = Color::White();
        if (m.texture)
            tex = Sample(*m.texture, {a.uv.x * k0 + b.uv.x * k1 + c.uv.x * k2,
                                      a.uv.y * k0 + b.uv.y * k1 + c.uv.y * k2});
        float lit = 1;
        if (!m.unlit) {
            Vec3 n = Normalized(a.normal * k0 + b.normal * k1 + c.normal * k2);
            // Ambient 0.4 for faces turned away from the sun, rising to 1.1 for those facing it.
            lit = 0.4f + 0.7f * std::max(0.0f, Dot(n, sun));
        }
        // Glow is added after lighting, so it shows at full strength in shade too.
        return {base.r * vc.r * tex.r * lit + glow.r, base.g * vc.g * tex.g * lit + glow.g,
                base.b * vc.b * tex.b * lit + glow.b, base.a * vc.a * tex.a};
    }

    PreviewCamera camera_;
    int width_, height_;
    Vec3 forward_, right_, up_;
    float focal_ = 1;
    std::vector<Color> rgb_;
    // Depth of the nearest solid surface so far, indexed like rgb_.
    std::vector<float> depth_;
};

void DrawModel(Picture& picture, const std::vector<Placed>& placed) {
    for (bool transparentPass : {false, true}) {
        for (const Placed& p : placed) {
            const platform::Mesh& mesh = *p.node->mesh;
            const auto& tris = mesh.Triangles();
            const auto& subs = mesh.SubMeshes();
            const auto& mats = p.node->materials;
            for (std::size_t s = 0; s < subs.size(); ++s) {
                // Submeshes beyond the material list share its last entry: with two materials, the
                // third submesh uses the second. The list must not be empty.
                const Material& m = *mats[std::min(s, mats.size() - 1)];
                if (m.IsTransparent() != transparentPass)
                    continue;
                // Leftover indices that don't fill a triangle are ignored: a count of 7 gives two
                // triangles.
                for (std::uint32_t t = subs[s].indexStart;
                     t + 2 < subs[s].indexStart + subs[s].indexCount; t += 3) {
                    Corner tri[3];
                    for (int c = 0; c < 3; ++c) {
                        std::uint32_t i = tris[t + static_cast<std::uint32_t>(c)];
                        // Colours and texture coordinates may be absent, but normals are read for
                        // every vertex and must be there.
                        Color vc = mesh.Colors().empty() ? Color::White() : mesh.Colors()[i];
                        Vec2 uv = mesh.Uvs().empty() ? Vec2{} : mesh.Uvs()[i];
                        tri[c] = picture.ToEye(p.position + p.rotation * mesh.Vertices()[i],
                                               p.rotation * mesh.Normals()[i], vc, uv);
                    }
                    picture.Draw(tri, m);
                }
            }
        }
    }
}

}  // namespace

void WriteScenePreview(const platform::ModelAsset& model, const std::vector<PreviewCamera>& cameras,
                       const std::filesystem::path& png, int width, int height) {
    std::vector<Placed> placed;
    Collect(model.root, Quat::Identity(), Vec3::Zero(), placed);
    int imageWidth = width * static_cast<int>(cameras.size());
    std::vector<std::uint8_t> image(static_cast<std::size_t>(imageWidth * height * 3));
    for (std::size_t k = 0; k < cameras.size(); ++k) {
        Picture picture(cameras[k], width, height);
        DrawModel(picture, placed);
        picture.CopyInto(image, imageWidth, static_cast<int>(k) * width);
    }
    // The last argument is the row stride in bytes. The folder must already exist, since stb only
    // opens the file; main creates it beforehand.
    if (!stbi_write_png(png.string().c_str(), imageWidth, height, 3, image.data(), imageWidth * 3))
        throw std::runtime_error(png.string() + ": cannot write the preview");
}

}  // namespace crumple::modelgen
