/*
 * Keeps a Box2D world and the scene's transforms in agreement, and answers overlap and ray queries
 * against it. Before a step or query, SyncTransforms carries outside transform changes into Box2D,
 * bodies first and then colliders, because fixtures are built from the base their body holds.
 * OnFixedStep then aims bodies at their targets, steps, keeps the last two poses and raises the
 * contacts queued by the listener. WritePoses sends poses back to the transforms and records the
 * version it wrote, so the next sync can tell its own writes from outside ones. Fixtures carry
 * their collider's address, which is how contacts, filtering and queries get back to the engine's
 * objects.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

using Linear = std::array<float, 9>;
using Affine = std::array<float, 6>;

// Solver passes handed to b2World::Step. Changing either count changes the simulated positions,
// not just the cost.
constexpr int VelocityIterations = 8;
constexpr int PositionIterations = 3;

// The three axis columns without the translation, so comparing two of these tells a turn or
// rescale from a plain move.
Linear LinearOf(const Mat4& m) {
  return {m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]};
}

// Inverse of LinearOf, with zero translation; the index c * 3 + r must match the column order used
// there.
Mat4 MatrixOf(const Linear& l) {
  Mat4 m(1);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) m[c][r] = l[size_t(c) * 3 + size_t(r)];
  return m;
}

// Projects a 3D map onto the XY plane: x' = a0 x + a2 y + a4, y' = a1 x + a3 y + a5.
Affine AffineOf(const Mat4& m) { return {m[0][0], m[0][1], m[1][0], m[1][1], m[3][0], m[3][1]}; }

// For example {0, 1, -1, 0, 2, 0}, a quarter turn followed by a shift of 2 in x, takes (1, 0) to
// (2, 1).
Vec2 Apply(const Affine& a, Vec2 p) { return {a[0] * p.x + a[2] * p.y + a[4], a[1] * p.x + a[3] * p.y + a[5]}; }

// Scale applies first, then rotation, then translation. SyncCollider multiplies these from the
// collider's object up to its body.
Mat4 LocalMatrix(const Transform& t) {
  return glm::translate(Mat4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
         glm::scale(Mat4(1), t.LocalScale());
}

// A layer outside 0..31 yields no bit. LayersCollide then lets it meet everything, while the
// queries, which need a bit in common with their mask, do not report it.
uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Positive when o, a, b turn left, negative when they turn right, zero when they lie on one line.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull of points (counter-clockwise) in hull; returns its size. Points closer than the physics engine
// can tell apart count once, and a hull too thin to have an inside is refused (0), as the engine would assert.
int ConvexHull(std::array<Vec2, MaxPolygonPoints>& points, int count, std::array<Vec2, MaxPolygonPoints>& hull) {
  constexpr float weld = 0.5f * b2_linearSlop;
  std::array<Vec2, MaxPolygonPoints> unique{};
  int n = 0;
  for (int i = 0; i < count; ++i) {
    Vec2 p = points[size_t(i)];
    // One bad point refuses the whole outline. It must go before the sort, since NaN would break
    // the ordering the comparator promises.
    if (!Finite(p)) return 0;
    bool seen = false;
    for (int k = 0; k < n && !seen; ++k) {
      Vec2 d = unique[size_t(k)] - p;
      seen = glm::dot(d, d) < weld * weld;
    }
    if (!seen) unique[size_t(n++)] = p;
  }
  if (n < 3) return 0;
  // Sorting by x and then y is what lets the chain be built in two sweeps, left to right and back.
  std::sort(unique.begin(), unique.begin() + n, [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  // Monotone chain: lower hull then upper hull.
  std::array<Vec2, size_t{2} * MaxPolygonPoints> chain{};
  int k = 0;
  // A point that makes the chain turn right or run straight is popped, so collinear points drop
  // out. For the unit square, (0,1) is pushed and then popped by (1,0), leaving the lower hull
  // (0,0), (1,0), (1,1).
  for (int i = 0; i < n; ++i) {
    while (k >= 2 && Cross(chain[size_t(k - 2)], chain[size_t(k - 1)], unique[size_t(i)]) <= 0) --k;
    chain[size_t(k++)] = unique[size_t(i)];
  }
  // Starts at n - 2 because the rightmost point already ends the lower hull. The bound of k + 1
  // keeps this sweep from popping points of the lower hull.
  for (int i = n - 2, lower = k + 1; i >= 0; --i) {
    while (k >= lower && Cross(chain[size_t(k - 2)], chain[size_t(k - 1)], unique[size_t(i)]) <= 0) --k;
    chain[size_t(k++)] = unique[size_t(i)];
  }
  // The upper sweep ends on the starting point again, so the last entry is a duplicate. The unit
  // square leaves k = 5 and m = 4.
  int m = k - 1;
  if (m < 3) return 0;
  float area = 0;
  for (int i = 0; i < m; ++i) {
    Vec2 a = chain[size_t(i)], b = chain[size_t((i + 1) % m)];
    // Sums twice the signed area, hence the half in the test below: the unit square adds up to 2
    // for an area of 1.
    area += a.x * b.y - a.y * b.x;
    // A single edge no longer than the slop refuses the whole hull, not just that edge.
    if (glm::length(b - a) <= b2_linearSlop) return 0;
  }
  if (area * 0.5f <= 1e-4f) return 0;
  std::copy_n(chain.begin(), m, hull.begin());
  return m;
}

}  // namespace

// Box2D calls this while its world is locked during a step, when bodies and fixtures may not be
// created or destroyed. Contacts are therefore just queued here, and DispatchContacts raises them
// after the step. Destroying a touching fixture also ends its contacts, so EndContact can arrive
// outside a step and then waits for the next one.
class PhysicsWorld::Listener final : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld& world) : _world(world) {}
  void BeginContact(b2Contact* contact) override { Record(contact, true); }
  void EndContact(b2Contact* contact) override { Record(contact, false); }

 private:
  void Record(b2Contact* contact, bool began) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    // The colliders are read from the fixtures at once, because the fixtures may be gone by the
    // time the contact is raised.
    _world._pending.push_back({{_world.ColliderOf(a), _world.ColliderOf(b), a->IsSensor() || b->IsSensor()}, began});
  }
  PhysicsWorld& _world;
};

// Overriding ShouldCollide replaces Box2D's own category and mask test, so the layer table decides
// alone. It reads the layer cached on the collider at its last sync, not the object's current one.
class PhysicsWorld::Filter final : public b2ContactFilter {
 public:
  explicit Filter(PhysicsWorld& world) : _world(world) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    Collider2D* ca = _world.ColliderOf(a);
    Collider2D* cb = _world.ColliderOf(b);
    return !ca || !cb || _world.LayersCollide(ca->_layer, cb->_layer);
  }

 private:
  PhysicsWorld& _world;
};

PhysicsWorld::PhysicsWorld()
    : _b2World(std::make_unique<b2World>(b2Vec2(0, 0))),
      _listener(std::make_unique<Listener>(*this)),
      _filter(std::make_unique<Filter>(*this)) {
  _b2World->SetContactListener(_listener.get());
  _b2World->SetContactFilter(_filter.get());
  // Continuous collision keeps fast dynamic bodies from passing through static shapes between two
  // steps.
  _b2World->SetContinuousPhysics(true);
  // With sub-stepping on, one Step call could stop after a single time-of-impact event instead of
  // finishing the whole dt.
  _b2World->SetSubStepping(false);
  _b2World->SetAllowSleeping(true);
  _layerMasks.fill(AllLayers);
  _pending.reserve(64);
  _dispatching.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
  // Normally every component has left already (the runtime destroys objects before systems); any that remain
  // must not reach back into a deleted world.
  for (Collider2D* collider : _colliders) {
    // Clearing the pointers keeps a surviving collider from using Box2D bodies and fixtures that
    // are freed along with the world.
    collider->_world = nullptr;
    collider->_body = nullptr;
    collider->_ownBody = nullptr;
    collider->_fixtures.clear();
  }
  for (Rigidbody2D* b : _bodies) {
    b->_world = nullptr;
    b->_body = nullptr;
  }
  // Members are destroyed in reverse order, so the listener goes before the b2World; it is
  // detached first to leave no dangling pointer there.
  _b2World->SetContactListener(nullptr);
}

Collider2D* PhysicsWorld::ColliderOf(b2Fixture* fixture) const {
  // The physics library keeps a fixture's user data as an integer; ours is always the address of its collider.
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);  // NOLINT(performance-no-int-to-ptr)
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
  _gravity = gravity;
  _b2World->SetGravity(b2Vec2(gravity.x, gravity.y));
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  if (LayerBit(a) == 0 || LayerBit(b) == 0) return;
  // Both directions are written so the table stays symmetric: SetLayersCollide(2, 5, false) clears
  // bit 5 in row 2 and bit 2 in row 5.
  auto set = [&](int row, int column) {
    if (collide) {
      _layerMasks[size_t(row)] |= LayerBit(column);
    } else {
      _layerMasks[size_t(row)] &= ~LayerBit(column);
    }
  };
  set(a, b);
  set(b, a);
  // Box2D keeps existing contacts without asking the filter again, so each fixture is flagged to
  // have its pairs reconsidered at the next step.
  for (Collider2D* collider : _colliders)
    for (b2Fixture* fixture : collider->_fixtures) fixture->Refilter();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (LayerBit(a) == 0 || LayerBit(b) == 0) return true;
  return (_layerMasks[size_t(a)] & LayerBit(b)) != 0;
}

// ---- bodies and colliders ----

void PhysicsWorld::AddBody(Rigidbody2D& body) {
  // The definition starts from the values kept on the component, including the velocity RemoveBody
  // saved, so a body that is removed and added again keeps its motion.
  b2BodyDef def;
  switch (body._type) {
    case BodyType2D::Static:
      def.type = b2_staticBody;
      break;
    case BodyType2D::Kinematic:
      def.type = b2_kinematicBody;
      break;
    case BodyType2D::Dynamic:
      def.type = b2_dynamicBody;
      break;
  }
  def.fixedRotation = body._fixedRotation;
  def.bullet = body._bullet;
  def.gravityScale = body._gravityScale;
  def.linearVelocity = b2Vec2(body._velocity.x, body._velocity.y);
  def.userData.pointer = reinterpret_cast<uintptr_t>(&body);
  body._body = _b2World->CreateBody(&def);
  body._currentAngle = 0;
  // Never equal to a real map, so that the first sync takes the transform as the body's base.
  body._lastLinear.fill(std::numeric_limits<float>::quiet_NaN());
  // Any version other than the current one gets past the early return in SyncBody, which then
  // places the new body.
  body._writtenVersion = body.transform().Version() - 1;
  SyncBody(body);
  _bodies.push_back(&body);
  // Colliders on or below this object may now belong to it although their own transforms have not
  // changed, so the next sync searches again for each of them.
  _hierarchyChanged = true;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& body) {
  if (!body._body) return;
  // Must be read before DestroyBody frees the Box2D body.
  b2Vec2 v = body._body->GetLinearVelocity();
  body._velocity = Vec2(v.x, v.y);
  // The fixtures of colliders riding on this body go with it; they find another body at the next sync.
  for (Collider2D* collider : _colliders) {
    if (collider->_body != &body) continue;
    // Destroying a body frees its fixtures too, so these pointers are dropped here; otherwise
    // DestroyFixtures would later free them a second time.
    collider->_fixtures.clear();
    collider->_body = nullptr;
    collider->_shapesChanged = true;
  }
  _b2World->DestroyBody(body._body);
  body._body = nullptr;
  std::erase(_bodies, &body);
  _hierarchyChanged = true;
}

// Only registers the collider. Its fixtures are built at the next sync, which the changed flag and
// the stale version both force.
void PhysicsWorld::AddCollider(Collider2D& collider) {
  collider._order = _nextOrder++;
  collider._shapesChanged = true;
  collider._syncedVersion = collider.transform().Version() - 1;
  _colliders.push_back(&collider);
}

void PhysicsWorld::RemoveCollider(Collider2D& collider) {
  // Goes first, while _body and _ownBody still name the host. Ending contacts reads the collider
  // through the fixtures, so it must still be alive here.
  DestroyFixtures(collider);
  if (collider._ownBody) _b2World->DestroyBody(collider._ownBody);
  collider._ownBody = nullptr;
  collider._body = nullptr;
  std::erase(_colliders, &collider);
}

void PhysicsWorld::DestroyFixtures(Collider2D& collider) {
  b2Body* host = collider._body ? collider._body->_body : collider._ownBody;
  if (host)
    for (b2Fixture* f : collider._fixtures) host->DestroyFixture(f);
  collider._fixtures.clear();
}

// Takes over a transform that something other than WritePoses has changed. The scene's rotation
// and scale at that moment become the base, which is baked into the fixtures, and Box2D's angle
// counts from there. A body placed at 30 degrees starts with angle 0; once physics turns it by 10,
// the angle is 10 and the transform stands at 40.
void PhysicsWorld::SyncBody(Rigidbody2D& body) {
  Transform& t = body.transform();
  if (t.Version() == body._writtenVersion) return;
  body._writtenVersion = t.Version();
  const Mat4& m = t.LocalToWorld();
  Linear linear = LinearOf(m);
  if (linear != body._lastLinear) {
    // Turned or scaled from outside: the new rotation becomes the base, and every collider on it is rebuilt.
    body._baseLinear = body._lastLinear = linear;
    body._baseRotation = t.Rotation();
    body._currentAngle = 0;
    // Colliders compare this number with the one they were built against, so raising it makes each
    // of them rebuild at its next sync.
    ++body._baseGeneration;
  }
  Vec2 p(m[3][0], m[3][1]);
  if (!Finite(p)) p = Vec2(0);
  body._body->SetTransform(b2Vec2(p.x, p.y), body._currentAngle);
  // The previous pose is set as well, so interpolation does not sweep the body from its old place
  // to the new one. The written pose matches too, so WritePoses leaves the transform alone.
  body._previousPosition = body._currentPosition = body._writtenPosition = p;
  body._previousAngle = body._writtenAngle = body._currentAngle;
}

// Finds the collider's body and its placement relative to it, then does the least work needed: a
// rebuild, a move of the fixed body, or just a refilter. The resolve flag forces a new search
// after any body came or went.
void PhysicsWorld::SyncCollider(Collider2D& collider, bool resolve) {
  Transform& t = collider.transform();
  int layer = collider.gameObject().Layer();
  bool moved = t.Version() != collider._syncedVersion;
  bool rebased = collider._body && collider._bodyBase != collider._body->_baseGeneration;
  if (moved || resolve || rebased || collider._shapesChanged) {
    collider._syncedVersion = t.Version();
    // The nearest body that is in the world, on this object or above it.
    Rigidbody2D* body = nullptr;
    for (GameObject* o = &collider.gameObject(); o && !body; o = o->Parent())
      for (const auto& component : o->Components())
        if (auto* b = dynamic_cast<Rigidbody2D*>(component.get()); b && b->_body) {
          body = b;
          break;
        }
    Affine placement;
    if (body) {
      Mat4 chain(1);
      // Local matrices are used instead of world ones so that a body's own motion does not enter
      // the placement. The result then stays exactly equal from step to step, and the comparison
      // below causes no rebuild.
      for (GameObject* o = &collider.gameObject(); o && o != &body->gameObject(); o = o->Parent())
        chain = LocalMatrix(o->transform()) * chain;
      // The base has no translation, so what remains is the offset from the body's origin. A child
      // at (2, 0) under a body scaled by 3 lands at (6, 0).
      placement = AffineOf(MatrixOf(body->_baseLinear) * chain);
    } else {
      Mat4 m = t.LocalToWorld();
      // For a fixed collider the position lives in its own static body and the fixtures hold just
      // rotation and scale, so a plain move needs no rebuild.
      m[3] = Vec4(0, 0, 0, 1);
      placement = AffineOf(m);
    }
    bool rebuild = body != collider._body || placement != collider._placement || collider._shapesChanged || rebased ||
                   (!body && !collider._ownBody);
    if (rebuild) {
      BuildFixtures(collider, body, placement);
    } else if (!body && moved) {
      Vec3 p = t.Position();
      collider._ownBody->SetTransform(b2Vec2(p.x, p.y), 0);
    }
  }
  // BuildFixtures stores the layer itself, so this catches a layer change that came without a
  // rebuild.
  if (layer != collider._layer) {
    collider._layer = layer;
    for (b2Fixture* f : collider._fixtures) f->Refilter();
  }
}

void PhysicsWorld::BuildFixtures(Collider2D& collider, Rigidbody2D* body, const Affine& placement) {
  // Must run before _body and _ownBody are reassigned, since it finds the old host through them.
  DestroyFixtures(collider);
  b2Body* host = nullptr;
  if (body) {
    if (collider._ownBody) _b2World->DestroyBody(collider._ownBody);
    collider._ownBody = nullptr;
    host = body->_body;
  } else {
    Vec3 p = collider.transform().Position();
    if (!collider._ownBody) {
      b2BodyDef def;
      def.type = b2_staticBody;
      collider._ownBody = _b2World->CreateBody(&def);
    }
    collider._ownBody->SetTransform(b2Vec2(std::isfinite(p.x) ? p.x : 0, std::isfinite(p.y) ? p.y : 0), 0);
    host = collider._ownBody;
  }
  collider._body = body;
  collider._placement = placement;
  // Remembers which base the fixtures contain; SyncCollider rebuilds once the body's generation
  // differs.
  collider._bodyBase = body ? body->_baseGeneration : 0;
  collider._shapesChanged = false;
  collider._layer = collider.gameObject().Layer();

  _shapeScratch.clear();
  collider.CollectShapes(_shapeScratch);
  b2FixtureDef def;
  def.friction = collider._material.friction;
  def.restitution = collider._material.restitution;
  def.density = collider._material.density;
  def.isSensor = collider._sensor;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
  for (const Shape2D& shape : _shapeScratch) {
    if (shape.kind == Shape2D::Kind::Circle) {
      // The square root of the area scale keeps a circle round under uneven scaling: a scale of
      // (4, 1) doubles the radius. The absolute value handles mirrored objects.
      float scale = std::sqrt(std::fabs(placement[0] * placement[3] - placement[1] * placement[2]));
      float radius = shape.radius * scale;
      Vec2 center = Apply(placement, shape.center);
      // Written as a negated comparison so that a NaN radius is skipped too.
      if (!(radius > b2_linearSlop) || !Finite(center)) continue;
      b2CircleShape circle;
      circle.m_radius = radius;
      circle.m_p = b2Vec2(center.x, center.y);
      // CreateFixture clones the shape, so pointing at a local one is enough.
      def.shape = &circle;
      collider._fixtures.push_back(host->CreateFixture(&def));
      continue;
    }
    std::array<Vec2, MaxPolygonPoints> outline{}, hull{};
    int count = shape.Outline(outline);
    for (int i = 0; i < count; ++i) outline[size_t(i)] = Apply(placement, outline[size_t(i)]);
    // A mirrored placement reverses the winding of the outline; the hull comes back
    // counter-clockwise either way.
    int hullCount = ConvexHull(outline, count, hull);
    if (hullCount == 0) continue;  // flattened by a zero scale, or degenerate to begin with
    std::array<b2Vec2, MaxPolygonPoints> vertices;
    for (int i = 0; i < hullCount; ++i) vertices[size_t(i)] = b2Vec2(hull[size_t(i)].x, hull[size_t(i)].y);
    b2PolygonShape polygon;
    polygon.Set(vertices.data(), hullCount);
    def.shape = &polygon;
    collider._fixtures.push_back(host->CreateFixture(&def));
  }
}

void PhysicsWorld::SyncTransforms() {
  for (size_t i = 0; i < _bodies.size(); ++i) SyncBody(*_bodies[i]);
  // Reads the flag and clears it in one go, so a body change triggers one full search and not one
  // at every sync.
  bool resolve = std::exchange(_hierarchyChanged, false);
  for (size_t i = 0; i < _colliders.size(); ++i) SyncCollider(*_colliders[i], resolve);
}

// ---- stepping ----

void PhysicsWorld::ApplyMoveTargets(float dt) {
  // Guards the division by dt below.
  if (dt <= 0) return;
  for (Rigidbody2D* body : _bodies) {
    if (!body->_hasTarget || body->_type == BodyType2D::Static) continue;
    b2Vec2 p = body->_body->GetPosition();
    Vec2 delta = body->_target - Vec2(p.x, p.y);
    float distance = glm::length(delta);
    // Shortens the move without changing its direction. With a target 3 units away, a limit of 1
    // and a dt of 1/60, the body is given a speed of 60 units per second.
    if (distance > body->_maxMoveDistance) delta *= body->_maxMoveDistance / distance;
    // The speed that would cover the move in exactly one step. It is worked out again each step
    // while the target is set, so it shrinks as the body arrives.
    Vec2 velocity = delta / dt;
    body->_body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
  }
}

void PhysicsWorld::OnFixedStep(float dt) {
  SyncTransforms();
  ApplyMoveTargets(dt);
  _b2World->Step(dt, VelocityIterations, PositionIterations);
  for (Rigidbody2D* body : _bodies) {
    b2Vec2 p = body->_body->GetPosition();
    // The last two step poses are what WritePoses blends between, so the old one has to be saved
    // before it is overwritten.
    body->_previousPosition = body->_currentPosition;
    body->_previousAngle = body->_currentAngle;
    body->_currentPosition = Vec2(p.x, p.y);
    body->_currentAngle = body->_body->GetAngle();
  }
  // Comes last, when Box2D is unlocked and the loop over _bodies is done, so handlers can add or
  // remove bodies.
  DispatchContacts();
}

void PhysicsWorld::OnPhase(FramePhase phase) {
  if (phase == FramePhase::FixedUpdate) WritePoses();
}

void PhysicsWorld::WritePoses() {
  // The part of a step that has elapsed since the last one. With x going from 2 to 4 and a
  // fraction of 0.25, an interpolated body is shown at 2.5.
  float alpha = Clamp01(Runtime::Current().FixedStepFraction());
  for (Rigidbody2D* body : _bodies) {
    // A transform moved from outside since the last step wins over the older pose, also in a frame with no step.
    SyncBody(*body);
    Vec2 p = body->_currentPosition;
    float angle = body->_currentAngle;
    if (body->_interpolate) {
      // Written as a step from the previous pose, so a body at rest lands exactly where it was.
      p = body->_previousPosition + (body->_currentPosition - body->_previousPosition) * alpha;
      angle = body->_previousAngle + (body->_currentAngle - body->_previousAngle) * alpha;
    }
    // A resting body, or one SyncBody has just placed, matches its written pose exactly and its
    // transform is not touched.
    if (p == body->_writtenPosition && angle == body->_writtenAngle) continue;
    Transform& t = body->transform();
    // The simulation has no depth, so the object's own z is kept.
    t.SetPosition({p.x, p.y, t.Position().z});
    // The angle is measured from the base, so the turn about world z is applied on top of the base
    // rotation.
    if (angle != body->_writtenAngle) t.SetRotation(glm::angleAxis(angle, Vec3(0, 0, 1)) * body->_baseRotation);
    body->_writtenPosition = p;
    body->_writtenAngle = angle;
    // Read after both writes. Without it the next SyncBody would take this pose for an outside
    // move and snap the body to the interpolated position.
    body->_writtenVersion = t.Version();
    // Lets a later move from outside that leaves rotation and scale alone keep the current angle
    // and fixtures.
    body->_lastLinear = LinearOf(t.LocalToWorld());
  }
}

void PhysicsWorld::DispatchContacts() {
  if (_pending.empty()) return;
  // Handlers may cause more contact changes; those wait for the next step.
  _dispatching.swap(_pending);
  for (const PendingContact& p : _dispatching) {
    // Caught per contact, so one failing handler does not keep the remaining contacts from being
    // raised.
    try {
      (p.began ? contactBegan : contactEnded).Raise(p.contact);
    } catch (const std::exception& e) {
      LogError("a contact handler failed: {}", e.what());
      Runtime::Current().ReportFault(e.what());
    }
  }
  _dispatching.clear();
}

// ---- queries ----

void PhysicsWorld::InsertOrdered(Collider2D* collider, std::span<Collider2D*> results, int& count) const {
  for (int i = 0; i < count; ++i)
    if (results[size_t(i)] == collider) return;  // a compound collider is met once
  auto before = [](Collider2D* a, Collider2D* b) {
    float za = a->transform().Position().z, zb = b->transform().Position().z;
    // Equal depths fall back to registration order, so results do not depend on the order in which
    // Box2D reports fixtures.
    return za != zb ? za < zb : a->_order < b->_order;
  };
  int at = count;
  while (at > 0 && before(collider, results[size_t(at - 1)])) --at;
  // The list is full and everything in it comes before this collider, so it is dropped.
  if (at >= int(results.size())) return;
  // In a full list the last entry falls off. With room for 2 and depths 1 and 3 stored, inserting
  // depth 2 leaves 1 and 2.
  int last = std::min(count, int(results.size()) - 1);
  for (int i = last; i > at; --i) results[size_t(i)] = results[size_t(i - 1)];
  results[size_t(at)] = collider;
  count = std::min(count + 1, int(results.size()));
}

int PhysicsWorld::OverlapPoint(Vec2 point, std::span<Collider2D*> results, uint32_t layerMask) {
  if (results.empty() || !Finite(point)) return 0;
  SyncTransforms();
  struct Query final : b2QueryCallback {
    PhysicsWorld& world;
    b2Vec2 point;
    uint32_t mask;
    std::span<Collider2D*> results;
    int count = 0;
    Query(PhysicsWorld& w, b2Vec2 p, uint32_t m, std::span<Collider2D*> r) : world(w), point(p), mask(m), results(r) {}
    bool ReportFixture(b2Fixture* fixture) override {
      Collider2D* collider = world.ColliderOf(fixture);
      if (collider && (mask & LayerBit(collider->_layer)) && fixture->TestPoint(point))
        world.InsertOrdered(collider, results, count);
      // Goes on through all candidates, because Box2D reports them in no useful order and the
      // nearest may come last.
      return true;
    }
  } query(*this, b2Vec2(point.x, point.y), layerMask, results);
  // A tiny box around the point picks candidates by their bounds; TestPoint then decides on the
  // real shape.
  b2AABB box;
  box.lowerBound = b2Vec2(point.x - b2_linearSlop, point.y - b2_linearSlop);
  box.upperBound = b2Vec2(point.x + b2_linearSlop, point.y + b2_linearSlop);
  _b2World->QueryAABB(&query, box);
  return query.count;
}

Collider2D* PhysicsWorld::OverlapPointFirst(Vec2 point, uint32_t layerMask) {
  Collider2D* first = nullptr;
  // With room for one result, InsertOrdered keeps just the frontmost collider.
  return OverlapPoint(point, std::span(&first, 1), layerMask) ? first : nullptr;
}

int PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, std::span<Collider2D*> results,
                             uint32_t layerMask) {
  // The negated comparisons also turn away NaN sizes.
  if (results.empty() || !Finite(center) || !(size.x > b2_linearSlop) || !(size.y > b2_linearSlop)) return 0;
  b2PolygonShape box;
  // SetAsBox takes half extents, hence the halving.
  box.SetAsBox(size.x * 0.5f, size.y * 0.5f, b2Vec2(center.x, center.y), angleDegrees * Deg2Rad);
  return OverlapShape(box, results, layerMask);
}

int PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::span<Collider2D*> results, uint32_t layerMask) {
  if (results.empty() || !Finite(center) || !(radius > 0) || !std::isfinite(radius)) return 0;
  b2CircleShape circle;
  circle.m_p.Set(center.x, center.y);
  circle.m_radius = radius;
  return OverlapShape(circle, results, layerMask);
}

int PhysicsWorld::OverlapShape(const b2Shape& shape, std::span<Collider2D*> results, uint32_t layerMask) {
  SyncTransforms();
  // The query shape is already given in world coordinates, so it needs no transform of its own.
  b2Transform identity;
  identity.SetIdentity();
  struct Query final : b2QueryCallback {
    PhysicsWorld& world;
    const b2Shape& shape;
    const b2Transform& identity;
    uint32_t mask;
    std::span<Collider2D*> results;
    int count = 0;
    Query(PhysicsWorld& w, const b2Shape& s, const b2Transform& i, uint32_t m, std::span<Collider2D*> r)
        : world(w), shape(s), identity(i), mask(m), results(r) {}
    bool ReportFixture(b2Fixture* fixture) override {
      Collider2D* collider = world.ColliderOf(fixture);
      // Candidates overlap by bounding box alone; b2TestOverlap checks the real shapes. Child
      // index 0 suffices because circles and polygons have a single child.
      if (collider && (mask & LayerBit(collider->_layer)) &&
          b2TestOverlap(&shape, 0, fixture->GetShape(), 0, identity, fixture->GetBody()->GetTransform()))
        world.InsertOrdered(collider, results, count);
      return true;
    }
  } query(*this, shape, identity, layerMask, results);
  b2AABB bounds;
  shape.ComputeAABB(&bounds, identity, 0);
  _b2World->QueryAABB(&query, bounds);
  return query.count;
}

bool PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, RaycastHit2D& hit, uint32_t layerMask) {
  float length = glm::length(direction);
  if (!Finite(origin) || !(length > 0) || !std::isfinite(length) || !(distance > 0) || !std::isfinite(distance))
    return false;
  SyncTransforms();
  // The direction is normalised, so its length does not matter: (0, 2) and (0, 1) give the same
  // ray.
  Vec2 end = origin + direction / length * distance;
  struct Query final : b2RayCastCallback {
    PhysicsWorld& world;
    uint32_t mask;
    Collider2D* best = nullptr;
    b2Vec2 point{0, 0}, normal{0, 0};
    float fraction = 1;
    Query(PhysicsWorld& w, uint32_t m) : world(w), mask(m) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& p, const b2Vec2& n, float f) override {
      Collider2D* collider = world.ColliderOf(fixture);
      if (!collider || !(mask & LayerBit(collider->_layer))) return -1;  // ignore and go on
      best = collider;
      point = p;
      normal = n;
      fraction = f;
      // Returning the fraction clips the ray there, so each later accepted hit is nearer and the
      // last one stored is the nearest.
      return f;  // only nearer hits from now on
    }
  } query(*this, layerMask);
  _b2World->RayCast(&query, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
  if (!query.best) return false;
  hit.collider = query.best;
  hit.body = query.best->_body;
  hit.point = Vec2(query.point.x, query.point.y);
  hit.normal = Vec2(query.normal.x, query.normal.y);
  // The ray is exactly distance long, so a fraction of 0.25 on a ray of 10 means 2.5.
  hit.distance = query.fraction * distance;
  return true;
}

int PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, std::span<RaycastHit2D> hits,
                             uint32_t layerMask) {
  float length = glm::length(direction);
  if (hits.empty() || !Finite(origin) || !(length > 0) || !std::isfinite(length) || !(distance > 0) ||
      !std::isfinite(distance))
    return 0;
  SyncTransforms();
  Vec2 end = origin + direction / length * distance;
  struct Query final : b2RayCastCallback {
    PhysicsWorld& world;
    uint32_t mask;
    float distance;
    std::vector<RaycastHit2D> found;
    Query(PhysicsWorld& w, uint32_t m, float d) : world(w), mask(m), distance(d) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& p, const b2Vec2& n, float f) override {
      Collider2D* collider = world.ColliderOf(fixture);
      if (!collider || !(mask & LayerBit(collider->_layer))) return -1;
      RaycastHit2D hit{collider, collider->_body, Vec2(p.x, p.y), Vec2(n.x, n.y), f * distance};
      // A collider with several fixtures can be met more than once; its nearest hit is the one
      // kept.
      for (RaycastHit2D& known : found)
        if (known.collider == collider) {
          if (hit.distance < known.distance) known = hit;
          return 1;
        }
      found.push_back(hit);
      return 1;  // go on to the end of the ray
    }
  } query(*this, layerMask, distance);
  _b2World->RayCast(&query, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
  std::vector<RaycastHit2D>& found = query.found;
  for (size_t i = 1; i < found.size(); ++i)  // stable: equal distances keep the order Box2D reported
    for (size_t j = i; j > 0 && found[j].distance < found[j - 1].distance; --j) std::swap(found[j], found[j - 1]);
  // Cut to size after sorting, so a short hits span receives the nearest colliders.
  int count = int(std::min(query.found.size(), hits.size()));
  std::copy_n(query.found.begin(), count, hits.begin());
  return count;
}

}  // namespace engine
