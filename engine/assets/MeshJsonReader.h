#pragma once
#include <string_view>

namespace Engine {

class Mesh;

// Reads the usual layout of a mesh file straight into the mesh's arrays, with no document in
// between: one object of "name", "positions", "normals", "uvs", "colours" (each [[x,y,z], ...]
// or flat) and "indices", plain numbers within range. Says false on anything else (another key,
// a repeated one, a null, a short vector, a number the document reader would refuse or convert
// differently, bad JSON), and the caller reads the file through the document instead, which
// gives the same mesh or the error.
class MeshJsonReader {
 public:
  static bool Read(std::string_view text, Mesh& mesh);
};

}  // namespace Engine
