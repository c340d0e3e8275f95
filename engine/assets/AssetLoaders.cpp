/*
 * Turns the bytes of a found file into a typed asset, one Extensions/Decode pair for each type.
 * AssetStore::Load passes Extensions to its file search, then hands the file to Decode while still
 * holding the store's lock. A null result makes Load log the text left in error and cache nothing.
 * Sprites go back into the store for their image, which works because that lock is recursive.
 */
#include "engine/assets/AssetLoaders.h"

#include "engine/assets/AssetStore.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/JsonGlm.h"

namespace Engine {

namespace {
// Our own files, but parsed with the same caps as anything else.
bool ParseJson(const AssetFile& file, nlohmann::json& out, std::string& error) {
  JsonResult r = Json::Parse(file.bytes);
  // out is written only on success, so a failed parse leaves the caller's value as it was.
  if (!r.Ok()) {
    error = r.error;
    return false;
  }
  out = std::move(r.value);
  return true;
}
}  // namespace

// Within one root the first extension that has a file wins: "Notes" with both Notes.txt and
// Notes.json beside each other loads Notes.txt.
std::vector<std::string> AssetLoader<TextAsset>::Extensions() {
  return {".txt", ".json", ".csv", ".xml", ".md", ".html", ".bytes"};
}
std::shared_ptr<TextAsset> AssetLoader<TextAsset>::Decode(const AssetFile& file,
                                                          std::string& error) {
  auto t = std::make_shared<TextAsset>();
  // The path as it was asked for, not the file on disk; AssetField.h writes this name out as the
  // reference.
  t->name = file.path;
  t->text = file.bytes;
  return t;
}

std::vector<std::string> AssetLoader<JsonAsset>::Extensions() {
  return {".json"};
}
std::shared_ptr<JsonAsset> AssetLoader<JsonAsset>::Decode(const AssetFile& file,
                                                          std::string& error) {
  auto a = std::make_shared<JsonAsset>();
  a->name = file.path;
  if (!ParseJson(file, a->value, error)) return nullptr;
  return a;
}

std::vector<std::string> AssetLoader<Image>::Extensions() {
  return {".png", ".jpg", ".jpeg"};
}
std::shared_ptr<Image> AssetLoader<Image>::Decode(const AssetFile& file, std::string& error) {
  // Nothing draws: the size is all a layout needs, the pixels wait until they are asked for.
  std::shared_ptr<Image> img = Image::PixelsWanted() ? nullptr : Image::KeepEncoded(file.bytes);
  // When KeepEncoded gives nothing, the full decode still runs and is the one that fills error.
  if (!img) img = Image::Decode(file.bytes, error);
  if (img) img->name = file.path;
  return img;
}

// The description comes first, so icon.sprite.json is preferred to an icon.png next to it.
std::vector<std::string> AssetLoader<Sprite>::Extensions() {
  return {".sprite.json", ".png", ".jpg"};
}
std::shared_ptr<Sprite> AssetLoader<Sprite>::Decode(const AssetFile& file, std::string& error) {
  if (file.extension != ".sprite.json") {
    // The same path is cached again under the Image type, so sprites and direct users of the
    // picture share one object.
    auto img = AssetStore::Load<Image>(file.path);
    if (!img) {
      error = "cannot decode the image";
      return nullptr;
    }
    auto s = Sprite::FromImage(img);
    s->name = file.path;
    return s;
  }
  nlohmann::json j;
  if (!ParseJson(file, j, error)) return nullptr;
  try {
    if (!j.is_object()) throw std::runtime_error("a sprite must be a JSON object");
    // Without "image" the sprite's own path is used: UI/icon.sprite.json, asked for as "UI/icon",
    // takes the image "UI/icon". A given path starts at the asset root, not at the sprite's
    // folder.
    std::string imagePath = j.value("image", file.path);
    auto img = AssetStore::Load<Image>(imagePath);
    if (!img) throw std::runtime_error("no image '" + imagePath + "'");
    auto s = Sprite::FromImage(img);
    s->name = file.path;
    // Keys that are left out keep the values the sprite got from FromImage.
    if (j.contains("rect")) j.at("rect").get_to(s->rect);
    if (j.contains("border")) j.at("border").get_to(s->border);
    if (j.contains("pivot")) j.at("pivot").get_to(s->pivot);
    s->pixelsPerUnit = j.value("pixelsPerUnit", s->pixelsPerUnit);
    const glm::vec4& r = s->rect;
    // z and w are the width and height. On an image 64 wide, x 48 with z 16 ends at 64 and passes;
    // z 32 ends at 80 and is refused.
    if (r.x < 0 || r.y < 0 || r.z < 0 || r.w < 0 || r.x + r.z > img->width ||
        r.y + r.w > img->height)
      throw std::runtime_error("rect lies outside the image");
    return s;
  } catch (const std::exception& e) {
    // JSON type errors and the throws above both end here, so they reach Load as a null result
    // with a message.
    error = e.what();
    return nullptr;
  }
}

std::vector<std::string> AssetLoader<AudioClip>::Extensions() {
  return {".wav", ".ogg"};
}
std::shared_ptr<AudioClip> AssetLoader<AudioClip>::Decode(const AssetFile& file,
                                                          std::string& error) {
  const bool ogg = file.extension == ".ogg";
  // Nothing to hear: the header is enough to keep time by.
  std::shared_ptr<AudioClip> clip =
      ogg && !AudioClip::SamplesWanted() ? AudioClip::KeepOggEncoded(file.bytes) : nullptr;
  // Reached by WAV files, by Ogg when samples are wanted, and by Ogg whose headers KeepOggEncoded
  // turned down.
  if (!clip)
    clip = ogg ? AudioClip::DecodeOgg(file.bytes, error) : AudioClip::DecodeWav(file.bytes, error);
  if (clip) clip->name = file.path;
  return clip;
}

std::vector<std::string> AssetLoader<Font>::Extensions() {
  return {".ttf", ".otf"};
}
std::shared_ptr<Font> AssetLoader<Font>::Decode(const AssetFile& file, std::string& error) {
  // Only emptiness is checked; the bytes are copied without being parsed.
  if (file.bytes.empty()) {
    error = "empty font file";
    return nullptr;
  }
  auto f = std::make_shared<Font>();
  f->name = file.path;
  f->bytes.assign(file.bytes.begin(), file.bytes.end());
  return f;
}

std::vector<std::string> AssetLoader<Material>::Extensions() {
  return {".mat.json"};
}
std::shared_ptr<Material> AssetLoader<Material>::Decode(const AssetFile& file, std::string& error) {
  nlohmann::json j;
  if (!ParseJson(file, j, error)) return nullptr;
  auto m = Material::FromJson(j, error);
  // A name already set by FromJson is kept; the path only fills an empty one.
  if (m && m->name.empty()) m->name = file.path;
  return m;
}

std::vector<std::string> AssetLoader<Mesh>::Extensions() {
  return {".mesh.json", ".obj"};
}
std::shared_ptr<Mesh> AssetLoader<Mesh>::Decode(const AssetFile& file, std::string& error) {
  std::shared_ptr<Mesh> m;
  // The extension that matched picks the parser; anything but .obj is read as JSON text.
  if (file.extension == ".obj") {
    m = Mesh::FromObj(file.bytes, error);
  } else {
    m = Mesh::FromJsonText(file.bytes, error);
  }
  if (m && m->name.empty()) m->name = file.path;
  return m;
}

}  // namespace Engine
