/*
 * Stores one Detour tile behind a small header and accepts it back only after a chain of checks.
 * Baking builds the tile, hashes the input it came from and passes both to the writer. The reader
 * tests length and magic, then version, stated size and checksum, and last the tile's own header,
 * so that each test can rely on the ones before it. It does not judge the input hash but returns
 * it, for the caller to compare with NavMeshInputHash.
 */
#include "platform/nav/NavMeshFile.h"

#include <array>
#include <climits>
#include <cstring>
#include <fstream>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include "platform/core/Fnv1a.h"
#include "platform/core/ReplaceFile.h"
#include "platform/nav/NavMeshBuildSettings.h"

namespace crumple::platform {

namespace {

constexpr std::array<char, 8> Magic = {'C', 'R', 'U', 'M', 'P', 'N', 'A', 'V'};

/// The header's fields, in file order, each in the machine's byte order (Detour's tile is too,
/// and a tile from a machine of the other order fails its magic check).
struct Header {
    std::array<char, 8> magic = Magic;
    std::uint32_t version = NavMeshFileVersion;
    std::uint32_t tileSize = 0;
    std::uint64_t inputHash = 0;
    std::uint64_t tileChecksum = 0;
};
// The header's 32 bytes on disk, summed by field so that struct padding cannot matter. A new field
// needs its size here, a Put in the writer and a Take at the same place in the reader.
constexpr std::size_t HeaderSize = 8 + 4 + 4 + 8 + 8;

std::uint64_t Checksum(const unsigned char* bytes, std::size_t size) {
    return Fnv1a().Bytes(bytes, size).Value();
}

template <class T>
void Put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
void Take(const std::array<char, HeaderSize>& in, std::size_t& at, T& value) {
    std::memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
}

/// The size Detour lays a tile of these counts out in (dtNavMesh::addTile reads it so, without
/// checking it against the data it is given).
long long TileSizeOf(const dtMeshHeader& h) {
    // Rounds up to a multiple of 4: 13 becomes 16, 12 stays 12. The sums run in long long because
    // a count times its element size can pass the range of int.
    auto aligned = [](long long bytes) { return (bytes + 3) / 4 * 4; };
    return aligned(sizeof(dtMeshHeader)) + aligned(12LL * h.vertCount) +
           aligned(static_cast<long long>(sizeof(dtPoly)) * h.polyCount) +
           aligned(static_cast<long long>(sizeof(dtLink)) * h.maxLinkCount) +
           aligned(static_cast<long long>(sizeof(dtPolyDetail)) * h.detailMeshCount) +
           aligned(12LL * h.detailVertCount) + aligned(4LL * h.detailTriCount) +
           aligned(static_cast<long long>(sizeof(dtBVNode)) * h.bvNodeCount) +
           aligned(static_cast<long long>(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
}

/// Why Detour could not take this tile, or empty when it can.
std::string TileFault(const unsigned char* bytes, std::size_t size) {
    if (size < sizeof(dtMeshHeader))
        return "its mesh data is too short for a Detour tile";
    // Copied out rather than cast in place, so the bytes need no particular alignment.
    dtMeshHeader h;
    std::memcpy(&h, bytes, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC)
        return "its mesh data is not a Detour tile of this machine's byte order";
    if (h.version != DT_NAVMESH_VERSION) {
        return "its Detour tile has version " + std::to_string(h.version) + ", this build reads " +
               std::to_string(DT_NAVMESH_VERSION);
    }
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // Must come before TileSizeOf, where a negative count could cancel an oversized one and still
    // give the right total.
    for (int count : counts) {
        if (count < 0)
            return "its Detour tile has a negative count";
    }
    // The first test also keeps the polygon count that ReadNavMeshFile derives by subtraction from
    // going below zero.
    if (h.offMeshConCount > h.polyCount || TileSizeOf(h) != static_cast<long long>(size))
        return "its Detour tile's counts do not match its size";
    return {};
}

}  // namespace

std::uint64_t NavMeshInputHash(const std::vector<Vec3>& triangles, const NavMeshBuildSettings& s) {
    Fnv1a hash;
    // Vertices are hashed bit for bit and in order, so the same triangles listed in another order
    // count as another input.
    for (Vec3 v : triangles) {
        float xyz[3] = {v.x, v.y, v.z};
        hash.Bytes(xyz, sizeof xyz);
    }
    // These are the settings that MakeConfig and PackTile read. One they start to read must be
    // added here, or a mesh built with its old value would still match. The walkable layers act
    // only through the triangles gathered.
    const float numbers[] = {s.cellSize,      s.cellHeight,           s.agentRadius,
                             s.agentHeight,   s.agentMaxClimb,        s.agentMaxSlope,
                             s.minRegionArea, s.mergeRegionArea,      s.edgeMaxLength,
                             s.edgeMaxError,  s.detailSampleDistance, s.detailSampleMaxError};
    hash.Bytes(numbers, sizeof numbers).Bytes(&NavMeshFileVersion, sizeof NavMeshFileVersion);
    return hash.Value();
}

std::filesystem::path BakedNavMeshFile(const std::filesystem::path& assetRoot,
                                       const std::string& sceneName) {
    return assetRoot / "scenes" / (sceneName + ".navmesh");
}

void WriteNavMeshFile(const std::filesystem::path& file, std::uint64_t inputHash,
                      const NavTileData& tile) {
    const auto size = static_cast<std::size_t>(tile.size);
    Header header;
    header.tileSize = static_cast<std::uint32_t>(tile.size);
    header.inputHash = inputHash;
    header.tileChecksum = Checksum(tile.bytes.get(), size);
    std::string content;
    content.reserve(HeaderSize + size);
    // Fields go in one at a time, in the order ReadNavMeshFile takes them.
    content.append(header.magic.data(), header.magic.size());
    Put(content, header.version);
    Put(content, header.tileSize);
    Put(content, header.inputHash);
    Put(content, header.tileChecksum);
    content.append(reinterpret_cast<const char*>(tile.bytes.get()), size);
    ReplaceFile(file, content);
}

bool BakeNavMesh(const std::vector<Vec3>& triangles, const NavMeshBuildSettings& settings,
                 const std::filesystem::path& file, std::string& error) {
    NavTileData tile = BuildNavTile(triangles, settings, error);
    // An existing file stays untouched when the build fails.
    if (!tile.bytes)
        return false;
    WriteNavMeshFile(file, NavMeshInputHash(triangles, settings), tile);
    return true;
}

std::optional<BakedNavMesh> ReadNavMeshFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot be opened";
        return std::nullopt;
    }
    // The stream was opened at its end, so this is the length. A failed tellg gives -1, which
    // turns into a value far beyond what the 32-bit tileSize can match.
    const auto fileSize = static_cast<unsigned long long>(in.tellg());
    in.seekg(0);
    std::array<char, HeaderSize> head{};
    // Testing the length first also keeps the subtraction of HeaderSize below from wrapping
    // around.
    if (fileSize < HeaderSize || !in.read(head.data(), head.size()) ||
        std::memcmp(head.data(), Magic.data(), Magic.size()) != 0) {
        error = "not a baked navigation mesh";
        return std::nullopt;
    }
    Header header;
    // Starts past the magic, which is already compared. The fields then lie at offsets 8, 12, 16
    // and 24, and end at 32.
    std::size_t at = Magic.size();
    Take(head, at, header.version);
    Take(head, at, header.tileSize);
    Take(head, at, header.inputHash);
    Take(head, at, header.tileChecksum);
    if (header.version != NavMeshFileVersion) {
        error = "format version " + std::to_string(header.version) + ", this build reads " +
                std::to_string(NavMeshFileVersion);
        return std::nullopt;
    }
    const unsigned long long size = fileSize - HeaderSize;
    // A file of 1032 bytes must state a tileSize of 1000. The INT_MAX limit is there for the cast
    // to NavTileData's int size.
    if (size != header.tileSize || size > static_cast<unsigned long long>(INT_MAX)) {
        error = "cut short or overlong: " + std::to_string(size) +
                " bytes of mesh data where its header says " + std::to_string(header.tileSize);
        return std::nullopt;
    }
    // Read straight into Detour's allocation: a mesh that takes the tile frees it so.
    BakedNavMesh baked;
    baked.inputHash = header.inputHash;
    baked.tile.bytes.reset(static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM)));
    baked.tile.size = static_cast<int>(size);
    if (!baked.tile.bytes) {
        error = "too large to hold in memory";
        return std::nullopt;
    }
    if (!in.read(reinterpret_cast<char*>(baked.tile.bytes.get()),
                 static_cast<std::streamsize>(size))) {
        error = "cannot be read";
        return std::nullopt;
    }
    if (Checksum(baked.tile.bytes.get(), size) != header.tileChecksum) {
        error = "damaged: its mesh data does not match its checksum";
        return std::nullopt;
    }
    // On success this also clears whatever text the caller's `error` held before.
    error = TileFault(baked.tile.bytes.get(), size);
    if (!error.empty())
        return std::nullopt;
    dtMeshHeader tileHeader;
    std::memcpy(&tileHeader, baked.tile.bytes.get(), sizeof tileHeader);
    // Detour counts each off-mesh connection as a polygon too; without them the number equals the
    // one PackTile reports for a fresh build.
    baked.tile.polygonCount = tileHeader.polyCount - tileHeader.offMeshConCount;
    return baked;
}

}  // namespace crumple::platform
