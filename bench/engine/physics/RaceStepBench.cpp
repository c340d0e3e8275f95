// One race step, twice: through the engine's physics layer and through bare Bullet calls doing
// the same work. The scene: runner capsules on a 200-triangle track sloping down toward +z;
// every step each runner casts one ground ray and two foot rays at the floor and is pushed
// forward; one trigger volume per 5 metres of track reports enter and exit. A runner that
// reaches the end goes back to the start, so the scene stays the same however long it runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/assets/Mesh.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace Engine;

constexpr float kLength = 200;  // metres of track
constexpr float kSlope = 5;     // degrees, downhill toward +z
// Both versions use this step, in seconds: the engine through its clock, bare Bullet in
// stepSimulation.
constexpr float kStep = 0.02f;
constexpr float kRadius = 0.5f;
constexpr float kHeight = 2.1f;  // whole capsule
constexpr float kPush = 6;       // newtons forward each step
constexpr float kDrag = 1;       // keeps runners near 7 m/s
const glm::vec3 kGroundDir = glm::normalize(glm::vec3(0, -1, 0.3f));
// Half the capsule plus 0.3, so 1.35 m from the runner's centre.
constexpr float kGroundReach = kHeight * 0.5f + 0.3f;
constexpr float kFootReach = 1.5f;

// Eight columns share the width: 4 runners get the minimum of 10 m, 64 get 24 m and 256 get 96 m.
float Width(int runners) {
  return std::max(10.0f, runners / 8.0f * 3.0f);
}

// Where runner i starts: rows of eight across the track, three metres apart.
glm::vec3 Start(int i, int runners) {
  float width = Width(runners);
  int column = i % 8;
  int row = i / 8;
  float x = -width / 2 + (column + 0.5f) * width / 8;
  float z = -kLength / 2 + 5 + row * 3.0f;
  float y = -z * std::tan(glm::radians(kSlope)) + kHeight * 0.5f + 0.05f;
  return {x, y, z};
}

float SurfaceY(float z) {
  return -z * std::tan(glm::radians(kSlope));
}
// Runners that reach the end go back this far, keeping their places relative to each other.
constexpr float kWrap = kLength - 20;

std::shared_ptr<Mesh> TrackMesh(int runners) {
  return MeshFactory::Plane(Width(runners), kLength, 2, 50);  // 2 x 50 quads: 200 triangles
}

// Through the engine: components, layers and the physics subsystem in the engine loop.

struct Probe : Component {
  // The benchmark sets body and floorMask right after adding the component. OnPhysicsStep uses
  // body without a null check, so both must be set before the first frame runs.
  Rigidbody* body = nullptr;
  uint32_t floorMask = 0;
  int hits = 0;
  // Has to do the same work as the loop over the bodies in Bare::Step; a ray or push changed in
  // one place only makes the ratio meaningless.
  void OnPhysicsStep() override {
    glm::vec3 p = GetTransform().Position();
    glm::vec3 right = GetTransform().Right();
    RaycastHit hit;
    if (Physics::Raycast(p, kGroundDir, hit, kGroundReach, floorMask)) ++hits;
    if (Physics::Raycast(p + right * 0.3f, {0, -1, 0}, hit, kFootReach, floorMask)) ++hits;
    if (Physics::Raycast(p - right * 0.3f, {0, -1, 0}, hit, kFootReach, floorMask)) ++hits;
    body->AddForce({0, 0, kPush});
    // Past z = 95 the runner goes back 180 m, from 95 to -85, and rises by the difference in track
    // height, about 15.7 m, so its height above the surface is unchanged. As 180 is a multiple of
    // the 5 m between gates, it also lands in the same place relative to a gate.
    if (p.z > kLength / 2 - 5) {
      GetTransform().SetPosition({p.x, p.y + SurfaceY(p.z - kWrap) - SurfaceY(p.z), p.z - kWrap});
      body->SetVelocity({0, 0, 0});
    }
  }
};

struct Gate : Component {
  int enters = 0;
  int exits = 0;
  void OnTriggerEnter(Collider*) override { ++enters; }
  void OnTriggerExit(Collider*) override { ++exits; }
};

// Builds the scene once, outside the timed loop, where one iteration is one whole engine frame.
// The comparison with bare Bullet holds while a frame runs exactly one physics step, which the
// stepsPerFrame counter lets a reader check.
void BM_RaceStep_Engine(benchmark::State& state) {
  const int runners = static_cast<int>(state.range(0));
  ProcessReset::Process(std::make_unique<VirtualClock>(kStep));
  Physics::Install();
  const int floor = PhysicsLayers::NameToLayer("Floor");
  const int player = PhysicsLayers::NameToLayer("Player");

  SceneObject* track = SceneObject::Create("Track");
  track->SetLayer(floor);
  // A positive turn about x lowers the +z end, in agreement with SurfaceY.
  track->GetTransform().SetEulerAngles({kSlope, 0, 0});
  track->AddComponent<MeshCollider>()->SetMesh(TrackMesh(runners));

  std::vector<Gate*> gates;
  // Gates stand at z = -95 to 95, 39 in all. Each is 3 m high with its centre 1 m above the
  // surface, so it reaches from 0.5 m below the track to 2.5 m above it.
  for (float z = -kLength / 2 + 5; z < kLength / 2; z += 5) {
    SceneObject* g = SceneObject::Create("Gate");
    g->GetTransform().SetPosition({0, SurfaceY(z) + 1, z});
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize({Width(runners), 3, 0.5f});
    box->SetTrigger(true);
    gates.push_back(g->AddComponent<Gate>());
  }
  for (int i = 0; i < runners; ++i) {
    SceneObject* r = SceneObject::Create("Runner");
    r->SetLayer(player);
    r->GetTransform().SetPosition(Start(i, runners));
    auto* c = r->AddComponent<CapsuleCollider>();
    c->SetRadius(kRadius);
    c->SetHeight(kHeight);
    auto* b = r->AddComponent<Rigidbody>();
    b->SetFreezeRotation(true);
    b->SetDrag(kDrag);
    auto* probe = r->AddComponent<Probe>();
    probe->body = b;
    // Raycast takes a mask with one bit per layer, not the layer number.
    probe->floorMask = 1u << floor;
  }
  EngineLoop::Get().RunFrames(50);  // settle

  for (auto _ : state) EngineLoop::Get().RunFrame();

  int enters = 0;
  // Read before the reset below, as these are plain pointers into the scene. The sum includes the
  // settling frames and grows with the number of iterations.
  for (Gate* g : gates) enters += g->enters;
  state.counters["gateEnters"] = enters;
  state.counters["stepsPerFrame"] = EngineLoop::Get().PhysicsStepsLastFrame();
  ProcessReset::Process();
}

// Bare Bullet: the same shapes, rays, pushes and trigger bookkeeping by hand.

struct Bare {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // The world is built from the addresses of the four members above, so they must be declared
  // before it.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<btVector3> vertices;
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
  std::unique_ptr<btBvhTriangleMeshShape> trackShape;
  btCollisionObject track;
  // Bullet wants the length of the cylinder between the two caps: 2.1 - 2 x 0.5 = 1.1.
  btCapsuleShape capsule{kRadius, kHeight - 2 * kRadius};
  std::unique_ptr<btBoxShape> gateShape;
  std::vector<std::unique_ptr<btCollisionObject>> gates;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  // The pairs that overlapped at the end of the last step, each ordered by address; Step compares
  // the new pairs with these.
  std::set<std::pair<const void*, const void*>> inside;
  int enters = 0;
  int exits = 0;
  int hits = 0;
  static constexpr int kFloor = 1 << 4;
  static constexpr int kPlayer = 1 << 3;
  static constexpr int kDefault = 1;

  explicit Bare(int runners) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bounding boxes of inactive objects are then not recomputed at every step.
    world.setForceUpdateAllAabbs(false);
    auto mesh = TrackMesh(runners);
    btQuaternion tilt(btVector3(1, 0, 0), glm::radians(kSlope));
    for (auto& p : mesh->positions) vertices.push_back(btVector3(p.x, p.y, p.z));
    for (uint32_t i : mesh->indices) indices.push_back(static_cast<int>(i));
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(indices.size() / 3);
    // Bullet keeps these pointers and does not copy the data, so vertices and indices must not
    // grow or change after this.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
    // A btVector3 holds four floats, so the stride is its full size and not that of three.
    part.m_vertexStride = sizeof(btVector3);
    array.addIndexedMesh(part, PHY_INTEGER);
    trackShape = std::make_unique<btBvhTriangleMeshShape>(&array, true);
    track.setCollisionShape(trackShape.get());
    track.setWorldTransform(btTransform(tilt));
    track.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(&track, kFloor, -1);

    // Bullet takes half extents: 1.5 and 0.25 stand for the 3 and 0.5 of the engine's gates.
    gateShape = std::make_unique<btBoxShape>(btVector3(Width(runners) / 2, 1.5f, 0.25f));
    for (float z = -kLength / 2 + 5; z < kLength / 2; z += 5) {
      auto g = std::make_unique<btCollisionObject>();
      g->setCollisionShape(gateShape.get());
      g->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(0, SurfaceY(z) + 1, z)));
      // Without contact response a gate pushes nobody, yet Bullet still records its contacts,
      // which Step reads to find the overlaps.
      g->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
      // Gates only need to meet runners.
      world.addCollisionObject(g.get(), kDefault, kPlayer);
      gates.push_back(std::move(g));
    }
    btVector3 inertia;
    capsule.calculateLocalInertia(1, inertia);
    for (int i = 0; i < runners; ++i) {
      glm::vec3 s = Start(i, runners);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &capsule, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(s.x, s.y, s.z));
      auto b = std::make_unique<btRigidBody>(info);
      // No rotation from contacts, so the capsules stay upright and their right axis stays world
      // x.
      b->setAngularFactor(btVector3(0, 0, 0));
      // Bullet's damping is v *= (1 - d)^dt: this d gives the engine's 1 / (1 + drag dt).
      b->setDamping(1 - std::pow(1 / (1 + kDrag * kStep), 1 / kStep), 0);
      // A body that fell asleep would drop out of the work being measured.
      b->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(b.get(), kPlayer, -1);
      bodies.push_back(std::move(b));
    }
  }

  // The direction must have length 1 for reach to be in metres. The mask lets only the track be
  // hit, so a ray that starts inside a capsule or crosses a gate ignores it.
  bool Ray(const btVector3& from, const btVector3& dir, float reach) {
    btVector3 to = from + dir * reach;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = kFloor;
    world.rayTest(from, to, cb);
    return cb.hasHit();
  }

  // Rays and pushes come first, then the simulation, then the triggers, which need the contacts of
  // this very step. Forces have to be applied anew each time because Bullet clears them after
  // stepping.
  void Step() {
    const btVector3 ground(kGroundDir.x, kGroundDir.y, kGroundDir.z);
    for (size_t i = 0; i < bodies.size(); ++i) {
      btRigidBody* b = bodies[i].get();
      const btTransform& t = b->getWorldTransform();
      btVector3 p = t.getOrigin();
      btVector3 right = t.getBasis().getColumn(0);
      if (Ray(p, ground, kGroundReach)) ++hits;
      if (Ray(p + right * 0.3f, btVector3(0, -1, 0), kFootReach)) ++hits;
      if (Ray(p - right * 0.3f, btVector3(0, -1, 0), kFootReach)) ++hits;
      b->applyCentralForce(btVector3(0, 0, kPush));
      if (p.z() > kLength / 2 - 5) {
        btTransform back(
            t.getRotation(),
            btVector3(p.x(), p.y() + SurfaceY(p.z() - kWrap) - SurfaceY(p.z()), p.z() - kWrap));
        // t refers to the body's own transform, so the new one is complete before it is written.
        // The interpolation transform moves along to keep the two in agreement.
        b->setWorldTransform(back);
        b->setInterpolationWorldTransform(back);
        b->setLinearVelocity(btVector3(0, 0, 0));
      }
    }
    // Zero substeps makes Bullet advance once by exactly the time given, with no splitting or
    // carrying over.
    world.stepSimulation(kStep, 0, kStep);

    // Triggers: overlapping for real when a contact point has distance <= 0.
    std::set<std::pair<const void*, const void*>> now;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* b = m->getBody1();
      // Two objects that both respond are runners touching each other or the track; what remains
      // involves a gate.
      if (a->hasContactResponse() && b->hasContactResponse()) continue;
      for (int k = 0; k < m->getNumContacts(); ++k) {
        if (m->getContactPoint(k).getDistance() <= 0) {
          // Bullet may list the two bodies in either order, so sorting them by address gives one
          // key per pair. One touching point is enough.
          now.insert(std::minmax<const void*>(a, b));
          break;
        }
      }
    }
    // If inside holds A and now holds A and B, B counts as an enter and A as nothing; once A is
    // missing from now, it counts as an exit.
    for (auto& p : now)
      if (!inside.count(p)) ++enters;
    for (auto& p : inside)
      if (!now.count(p)) ++exits;
    inside.swap(now);
  }
};

// The 50 steps before the timed loop are one simulated second and match the engine's 50 settling
// frames; their enters are in the counter too.
void BM_RaceStep_Bullet(benchmark::State& state) {
  const int runners = static_cast<int>(state.range(0));
  Bare bare(runners);
  for (int i = 0; i < 50; ++i) bare.Step();
  for (auto _ : state) bare.Step();
  state.counters["gateEnters"] = bare.enters;
}

}  // namespace

// Each argument is appended to the benchmark's name, as in BM_RaceStep_Engine/64, and
// RatioReporter reads the runner count back from there.
BENCHMARK(BM_RaceStep_Engine)->Arg(4)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceStep_Bullet)->Arg(4)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

namespace {
// The console output, then the figures that matter: ours over bare Bullet for each scene size,
// and the cost per runner (flat when the cost grows linearly with the bodies).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // Aggregates such as means, and failed runs, must not replace a measured time.
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      std::string name = r.benchmark_name();
      auto slash = name.rfind('/');
      if (slash == std::string::npos) continue;
      int runners = std::stoi(name.substr(slash + 1));
      // CPU time per iteration in the benchmark's unit. The report prints it as us, so both
      // benchmarks must keep kMicrosecond.
      double cpu = r.GetAdjustedCPUTime();
      if (name.rfind("BM_RaceStep_Engine", 0) == 0)
        engine_[runners] = cpu;
      else if (name.rfind("BM_RaceStep_Bullet", 0) == 0)
        bullet_[runners] = cpu;
    }
  }
  // Ratios wait until the end because the Bullet runs come after all the engine runs. At 300 us
  // against 200 us the ratio is 1.50; a size with no Bullet time, as when a filter skips it, shows
  // 0.
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (auto& [runners, ours] : engine_) {
      auto it = bullet_.find(runners);
      std::printf("runners %4d: engine %9.1f us (%6.2f us/runner), bullet %9.1f us, ratio %.2f\n",
                  runners, ours, ours / runners, it == bullet_.end() ? 0.0 : it->second,
                  it == bullet_.end() ? 0.0 : ours / it->second);
    }
  }

 private:
  // Keyed by runner count, so the lines come out from the smallest scene to the largest.
  std::map<int, double> engine_;
  std::map<int, double> bullet_;
};
}  // namespace

// Written out instead of BENCHMARK_MAIN in order to pass the reporter. Initialize takes the
// library's own flags out of argv, and anything left over ends the program with 1.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
