/*
 * Looks up files in an index by folder, with optional subfolders and an optional test. ResourceEx
 * and ResourceFiles search their own lists under the same path rules; folder arguments first get a
 * trailing slash, which the comparison relies on. LoadAll and FindAll return copies sorted by id,
 * while FindById and Find take the first hit in list order.
 */
#include "frame/ResourceEx.h"

#include <cctype>

namespace Lumora {

namespace {
template <class F, class M>
std::vector<F> Select(const std::vector<F>& files, const std::string& dire, bool subfolders,
                      const M& match) {
  std::vector<F> out;
  for (const F& f : files)
    if (ResourceEx::IsSimilarPath(f.dire, dire, subfolders) && (!match || match(f)))
      out.push_back(f);
  // Stable, so files with equal ids keep their order in the index.
  std::stable_sort(out.begin(), out.end(), [](const F& a, const F& b) { return a.Id() < b.Id(); });
  return out;
}
}  // namespace

std::string ResourceEx::NormalizeFolder(std::string dire) {
  if (dire.empty() || dire.back() != '/') dire.push_back('/');
  return dire;
}

// With subfolders, str is a prefix compared without regard to case: "Art/Hero/" accepts
// "art/hero/big/" but, thanks to the slash, not "Art/Heroes/". Otherwise the match is exact and
// case counts.
bool ResourceEx::IsSimilarPath(const std::string& path, const std::string& str, bool subfolders) {
  if (path.empty()) return false;
  if (!subfolders) return path == str;
  if (path.size() < str.size()) return false;
  for (size_t i = 0; i < str.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(path[i])) !=
        std::tolower(static_cast<unsigned char>(str[i])))
      return false;
  return true;
}

std::vector<ResourceEx::File> ResourceEx::LoadAll(std::string dire, bool subfolders,
                                                  const Match& match) {
  return Select(Instance().files, NormalizeFolder(std::move(dire)), subfolders, match);
}

// The pointer leads into the index list itself and holds only while that list is unchanged.
const ResourceEx::File* ResourceEx::FindById(std::string dire, int id) {
  dire = NormalizeFolder(std::move(dire));
  for (const File& f : Instance().files)
    if (f.dire == dire && !f.ids.empty() && f.Id() == id) return &f;
  return nullptr;
}

std::optional<ResourceFiles::File> ResourceFiles::Find(std::string dire, bool subfolders,
                                                       const Match& match) {
  dire = ResourceEx::NormalizeFolder(std::move(dire));
  for (const File& f : Instance().files)
    if (IsSimilarPath(f.dire, dire, subfolders) && (!match || match(f))) return f;
  return std::nullopt;
}

std::vector<ResourceFiles::File> ResourceFiles::FindAll(std::string dire, bool subfolders,
                                                        const Match& match) {
  return Select(Instance().files, ResourceEx::NormalizeFolder(std::move(dire)), subfolders, match);
}

}  // namespace Lumora
