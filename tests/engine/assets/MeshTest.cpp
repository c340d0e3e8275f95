/*
 * Checks meshes from three sources: shapes built by the factory, OBJ and JSON files, and one mesh
 * appended to another. The shapes are judged by geometry rather than by vertex lists: SignedVolume
 * and WindingMatchesNormals catch faces turned the wrong way, and volumes and bounds are compared
 * with known formulas. The two JSON readers are run side by side on the same text, first on small
 * odd cases and then on every mesh file under the asset root, and must agree on the mesh or on the
 * error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/MeshJsonReader.h"
#include "engine/reflect/Json.h"

using namespace Engine;

namespace {
constexpr float kPi = 3.14159265f;

// Volume by the divergence theorem: positive only when every face points outward.
float SignedVolume(const Mesh& m) {
  // Summed in double, since many small terms of both signs would lose digits in a float.
  double v = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::vec3& a = m.positions[m.indices[i]];
    const glm::vec3& b = m.positions[m.indices[i + 1]];
    const glm::vec3& c = m.positions[m.indices[i + 2]];
    // The signed volume of the tetrahedron from the origin to this triangle. Faces turned towards
    // the origin count negative, so what lies outside a closed shape cancels out wherever the
    // origin is.
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

// Every triangle's winding agrees with its vertices' normals.
bool WindingMatchesNormals(const Mesh& m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // The cross product points to the side from which the corners run counter-clockwise. Zero
    // counts as a mismatch, so a triangle without area fails as well.
    if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) return false;
  }
  return true;
}
}  // namespace

TEST(MeshFactoryTest, ClosedShapesFaceOutwardWithTheirVolumeAndBounds) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    float volume;
    float tolerance;  // relative: tessellated curves fall a little short
    glm::vec3 size;
  };
  // h is the capsule's full length with both caps. The straight part is 3 - 2 * 0.5 = 2 long, so
  // the volume is about 1.571 + 0.524 = 2.094 and the size 1 across by 3 along its axis.
  const float r = 0.5f, h = 3.0f;
  const Case cases[] = {
      {"box",
       [] {
         return MeshFactory::Box({1, 2, 3});
       },
       6.0f,
       1e-4f,
       {1, 2, 3}},
      {"sphere",
       [] { return MeshFactory::Sphere(1.0f, 48, 32); },
       4.0f / 3 * kPi,
       0.02f,
       {2, 2, 2}},
      {"capsule y",
       [&] { return MeshFactory::Capsule(r, h, Axis::Y, 48, 16); },
       kPi * r * r * (h - 2 * r) + 4.0f / 3 * kPi * r * r * r,
       0.02f,
       {1, 3, 1}},
      {"capsule z",
       [&] { return MeshFactory::Capsule(r, h, Axis::Z, 48, 16); },
       kPi * r * r * (h - 2 * r) + 4.0f / 3 * kPi * r * r * r,
       0.02f,
       {1, 1, 3}},
      {"capsule x",
       [&] { return MeshFactory::Capsule(r, h, Axis::X, 48, 16); },
       kPi * r * r * (h - 2 * r) + 4.0f / 3 * kPi * r * r * r,
       0.02f,
       {3, 1, 1}},
      {"cylinder",
       [] { return MeshFactory::Cylinder(1.0f, 2.0f, Axis::Y, 64); },
       2 * kPi,
       0.01f,
       {2, 2, 2}},
      {"wedge",
       [] {
         // Half of the box around it: 2 * 1 * 4 / 2 = 4.
         return MeshFactory::Wedge({2, 1, 4});
       },
       4.0f,
       1e-4f,
       {2, 1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = c.make();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Validate(), "");
    EXPECT_TRUE(WindingMatchesNormals(*m));
    float v = SignedVolume(*m);
    // Checked apart from the near test, so that a shape turned inside out shows plainly as a
    // negative volume.
    EXPECT_GT(v, 0);
    EXPECT_NEAR(v, c.volume, c.volume * c.tolerance);
    EXPECT_NEAR(glm::distance(m->bounds.Size(), c.size), 0, 1e-3f);
    // Every shape is centred on the origin.
    EXPECT_NEAR(glm::length(m->bounds.Center()), 0, 1e-3f);
  }
}

TEST(MeshFactoryTest, OpenSurfacesFaceTheRider) {
  // 2 by 3 cells of two triangles each give the 12 below.
  auto plane = MeshFactory::Plane(4, 6, 2, 3);
  EXPECT_EQ(plane->TriangleCount(), 12u);
  EXPECT_TRUE(WindingMatchesNormals(*plane));
  EXPECT_EQ(plane->normals[0], glm::vec3(0, 1, 0));

  auto quarter = MeshFactory::QuarterPipe(2, 4, 8);
  EXPECT_TRUE(WindingMatchesNormals(*quarter));
  // The surface begins flat, facing up, and ends upright, facing back along z. With radius 2 and
  // width 4 it reaches 2 on each axis.
  EXPECT_NEAR(glm::distance(quarter->normals.front(), glm::vec3(0, 1, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(quarter->normals.back(), glm::vec3(0, 0, -1)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(quarter->bounds.max, glm::vec3(2, 2, 2)), 0, 1e-5f);

  auto half = MeshFactory::HalfPipe(2, 10, 16);
  EXPECT_TRUE(WindingMatchesNormals(*half));
  EXPECT_NEAR(half->bounds.min.y, 0, 1e-5f);
  EXPECT_NEAR(half->bounds.max.y, 2, 1e-5f);
  // The lowest line faces straight up.
  EXPECT_NEAR(glm::distance(half->normals[16], glm::vec3(0, 1, 0)), 0, 1e-5f);
}

TEST(MeshTest, ObjAndJsonFilesParseAndBadDataIsReported) {
  std::string error;
  // The corners run 1, 4, 3, 2 so that the computed normal points up; 1, 2, 3, 4 would turn it
  // down. The face is split into two triangles, and as each position always comes with the same
  // uv, four vertices are enough.
  auto quad = Mesh::FromObj(
      "# a quad\nv 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
      "f 1/1 4/4 3/3 2/2\n",
      error);
  ASSERT_TRUE(quad) << error;
  EXPECT_EQ(quad->TriangleCount(), 2u);
  EXPECT_EQ(quad->uvs.size(), 4u);
  EXPECT_NEAR(glm::distance(quad->normals[0], glm::vec3(0, 1, 0)), 0, 1e-5f);  // computed

  // Negative numbers count back from the last vertex read: with three of them, -3 is the first,
  // index 0.
  auto negative = Mesh::FromObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", error);
  ASSERT_TRUE(negative) << error;
  EXPECT_EQ(negative->indices, (std::vector<uint32_t>{0, 1, 2}));

  EXPECT_FALSE(Mesh::FromObj("v 0 0 0\nf 1 2 3\n", error));
  // The message names the line of the face, not that of the vertex.
  EXPECT_NE(error.find("line 2"), std::string::npos);

  // Flat positions next to nested colours: a list may come in either form. The file has no
  // normals, so the three checked below are computed.
  auto tri = Mesh::FromJson(
      nlohmann::json::parse(R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2],
                                "colours": [[1,0,0,1],[0,1,0,1],[0,0,1,1]]})"),
      error);
  ASSERT_TRUE(tri) << error;
  EXPECT_EQ(tri->positions[2], glm::vec3(0, 1, 0));
  EXPECT_EQ(tri->normals.size(), 3u);
  // Writing the mesh out and reading it back must keep the triangles.
  EXPECT_EQ(Mesh::FromJson(tri->ToJson(), error)->indices, tri->indices);

  EXPECT_FALSE(Mesh::FromJson(
      nlohmann::json::parse(R"({"positions": [0,0,0], "indices": [0,1,2]})"), error));
  EXPECT_NE(error.find("past the last vertex"), std::string::npos);
}

TEST(MeshTest, AppendShiftsIndicesAndMovesVertices) {
  // A copy of its own, so appending changes no mesh of the factory's.
  Mesh m = *MeshFactory::Box();
  size_t vertices = m.VertexCount();
  uint64_t version = m.Version();
  m.Append(*MeshFactory::Box(), glm::translate(glm::mat4(1), glm::vec3(5, 0, 0)));
  EXPECT_EQ(m.VertexCount(), 2 * vertices);
  EXPECT_EQ(m.Validate(), "");
  // The default box reaches 0.5 from its centre, and the second one is moved by 5.
  EXPECT_NEAR(m.bounds.max.x, 5.5f, 1e-5f);
  // Changing the geometry must raise the version, or a holder comparing versions would miss the
  // change.
  EXPECT_GT(m.Version(), version);
}

namespace {
// Both readers of a mesh file: the text reader must give exactly what the document reader gives.
void ExpectSameAsDocument(const std::string& text, const std::string& what) {
  SCOPED_TRACE(what);
  std::string fastError, docError;
  auto fast = Mesh::FromJsonText(text, fastError);
  std::shared_ptr<Mesh> doc;
  JsonResult parsed = Json::Parse(text);
  // Text that is not JSON at all never reaches the document reader, so the parser's message stands
  // in as the expected error.
  if (parsed.Ok())
    doc = Mesh::FromJson(parsed.value, docError);
  else
    docError = parsed.error;
  // Compares only whether each reader gave a mesh; stopping here keeps the lines below from
  // following a null pointer.
  ASSERT_EQ(!!fast, !!doc) << fastError << " / " << docError;
  if (!doc) {
    EXPECT_EQ(fastError, docError);
    return;
  }
  EXPECT_EQ(fast->name, doc->name);
  EXPECT_EQ(fast->positions, doc->positions);
  EXPECT_EQ(fast->normals, doc->normals);
  EXPECT_EQ(fast->uvs, doc->uvs);
  EXPECT_EQ(fast->colours, doc->colours);
  EXPECT_EQ(fast->indices, doc->indices);
}
}  // namespace

TEST(MeshTest, TextReaderGivesTheDocumentReadersMeshOrError) {
  // Each text must give the same outcome both ways, whichever that is, so none is written here.
  // They cover flat, nested and mixed lists, unknown, repeated, null and missing keys, lists of
  // the wrong length, and numbers at the limits: 1e300 does not fit a float, and 4294967296 is one
  // more than a 32-bit index can hold.
  const char* texts[] = {
      R"({"positions": [[0,0,0],[1,0,0],[0,1.5,-2e-3]], "indices": [0,1,2]})",
      R"({"name": "tri", "positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2],
          "uvs": [[0,0],[1,0],[0,1]], "colours": [1,0,0,1, 0,1,0,1, 0,0,1,1],
          "normals": [[0,0,1],[0,0,1],[0,0,1]]})",
      R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,2], "extra": 1})",
      R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,2], "indices": [2,1,0]})",
      R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,2], "normals": null})",
      R"({"positions": [[0,0],[1,0,0],[0,1,0]], "indices": [0,1,2]})",
      R"({"positions": [[0,0,0,9],[1,0,0],[0,1,0]], "indices": [0,1,2]})",
      R"({"positions": [0,0,0, 1,0,0, 0,1], "indices": [0,1,2]})",
      R"({"positions": [0,0,0, [1,0,0], 0,1,0], "indices": [0,1,2]})",
      R"({"positions": [[0,0,0],[1,0,0],[0,1,1e300]], "indices": [0,1,2]})",
      R"({"positions": [[0,0,0],[1,0,0],[0,1,123456789012345678]], "indices": [0,1,2]})",
      R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,-2]})",
      R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,4294967296]})",
      R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,2.0]})",
      R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,3]})",
      R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1]})",
      R"({"positions": [[0,0,0],[1,0,0],[0,1,0]]})",
      R"({"positions": [], "indices": []})",
      R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,2]} x)",
      R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,2], "name": 3})",
      R"([[0,0,0]])",
      R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "uvs": [[0,0]], "indices": [0,1,2]})",
  };
  for (const char* text : texts) ExpectSameAsDocument(text, text);

  // Every mesh the game ships, read the quick way.
  int shipped = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(AssetStore::Root())) {
    const std::string path = e.path().string();
    // The suffix is 10 characters long. Shorter paths are skipped first, because size() - 10 would
    // wrap around and substr would throw.
    if (path.size() < 10 || path.substr(path.size() - 10) != ".mesh.json") continue;
    std::ifstream in(e.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ExpectSameAsDocument(text, path);
    Mesh m;
    // Calls the quick reader directly: equal results alone do not show that it handled the file
    // itself.
    EXPECT_TRUE(MeshJsonReader::Read(text, m)) << path << " left the quick reader";
    ++shipped;
  }
  // Without this the test would pass on a root that holds no meshes.
  EXPECT_GT(shipped, 0);
}
