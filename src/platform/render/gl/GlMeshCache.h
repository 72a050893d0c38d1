#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace crumple::platform::gl {

/// The GPU copies of meshes and textures. A mesh is sent again only when its `Version()` has
/// moved since its last upload, and then only the arrays that changed; a texture only once; copies
/// of freed meshes and textures are released at the end of each frame. Needs the renderer's context
/// to be current.
class GlMeshCache {
public:
    GlMeshCache() = default;
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;
    ~GlMeshCache();

    /// Draws one sub-mesh's triangles, uploading the mesh first if it is new or changed. The
    /// mesh's vertex array stays bound.
    void Draw(const MeshPtr& mesh, std::size_t subMesh);
    /// Tells that the mesh is drawn with a texture, before it is drawn: only then are its UVs
    /// sent.
    void WantUvs(const MeshPtr& mesh);
    /// The texture object, uploaded on first use.
    unsigned Texture(const TexturePtr& texture);

    void BeginFrame() { bytesThisFrame_ = 0; }
    /// Releases the copies of meshes and textures nobody holds any more.
    void EndFrame();
    std::size_t BytesThisFrame() const { return bytesThisFrame_; }

private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> owner;
        std::uint64_t version = 0;     ///< of the whole mesh when last sent
        std::uint64_t arrays[5] = {};  ///< of each array when last sent
        std::size_t sizes[5] = {};     ///< entries of each array when last sent
        unsigned vao = 0;
        unsigned buffers[5] = {};  ///< positions, normals, colours, UVs, indices
        unsigned indexBytes = 0;   ///< of one index when the triangles were last sent
        bool uvsWanted = false;    ///< some draw of the mesh is textured
        bool uvsSent = false;
    };
    struct TextureEntry {
        std::weak_ptr<const platform::Texture> owner;
        unsigned id = 0;
    };

    MeshEntry& Entry(const MeshPtr& mesh);
    MeshEntry& Bind(const MeshPtr& mesh);
    void Upload(const Mesh& mesh, MeshEntry& entry);
    static void Release(MeshEntry& entry);

    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const platform::Texture*, TextureEntry> textures_;
    std::size_t bytesThisFrame_ = 0;
};

}  // namespace crumple::platform::gl
