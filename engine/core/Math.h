/*
 * Plain value arithmetic for positions, rectangles, colours and affine transforms, with no shared
 * state. Vectors feed the matrices: TRS turns position, angles and scale into a matrix, operator*
 * chains such matrices from parent to child, MultiplyPoint and MultiplyVector apply them, and
 * InverseAffine leads back. The matrix code stands in a second namespace block because it needs
 * the vectors and the degree conversion defined before it.
 */
#pragma once
// Small value types shared by the whole engine: vectors, rectangles, colours and helpers.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) { }

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison of each component; results of different calculations may differ in the last
    // bits, which math::Approximately tolerates for single floats.
    constexpr bool operator==(const Vector2&) const = default;
    // Component-wise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // `t` is not clamped: from 0 to 10, a `t` of 1.5 gives 15.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) { }
    // Implicit on purpose of use: a Vector2 can be passed wherever a Vector3 is expected and lands
    // on the plane z = 0. The way back is explicit, since it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) { }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr explicit operator Vector2() const { return {x, y}; }

    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
};

// An axis-aligned rectangle: position is the lower-left corner (y grows upwards).
struct Rect {
    // Sizes are stored as given. A negative width puts xMax below xMin, and Contains is then false
    // for every point.
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) { }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Lower edges count as inside, upper edges do not: a rectangle from 0 to 10 holds 0 but not
    // 10, so a point on the edge between two neighbours belongs to one of them. An empty rectangle
    // holds nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

// Channels run from 0 to 1 by convention but are not clamped. The default is opaque white, which
// leaves a colour unchanged when multiplied with it.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) { }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    // Maps 0..255 onto 0..1, so 51 becomes 0.2 and 255 exactly 1; without an alpha the colour is
    // opaque.
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
    {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static Color Lerp(Color a, Color b, float t)
    {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }

    // Alpha multiplies too: two colours of alpha 0.5 give 0.25.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};

namespace math {
constexpr float PI = 3.14159265358979323846f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
// `lo` must not exceed `hi`; std::clamp is undefined otherwise.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance is absolute up to magnitude 1 and grows with the larger value beyond it: near 1000
// it is about 0.001, so 1000 and 1000.0005 count as equal, while 0 and 0.00001 do not.
inline bool Approximately(float a, float b) { return std::fabs(a - b) <= 1e-6f * std::max({1.0f, std::fabs(a), std::fabs(b)}); }
} // namespace math

} // namespace engine

namespace engine {

// A column-major 4x4 matrix for affine transforms of the scene tree.
struct Matrix4x4 {
    // Starts as the identity. TRS and InverseAffine rely on this, as they never write the bottom
    // row.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }

    // Columns lie one after another, so the translation at(0, 3) is m[12].
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    // Points are column vectors, so the right-hand matrix acts first: parent * local takes a point
    // from local space through the parent's. The product is built in a separate matrix, so
    // assigning it back to an operand works.
    Matrix4x4 operator*(const Matrix4x4& o) const
    {
        Matrix4x4 r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += at(row, k) * o.at(k, col);
                r.at(row, col) = s;
            }
        return r;
    }

    // Treats the point as having w = 1, so the translation applies. The bottom row is ignored and
    // nothing is divided by w, which is right only for affine matrices.
    Vector3 MultiplyPoint(Vector3 p) const
    {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }

    // Leaves the translation out, for directions and offsets; scale still applies, so the length
    // may change.
    Vector3 MultiplyVector(Vector3 v) const
    {
        return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
                at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
                at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
    }

    Vector3 translation() const { return {at(0, 3), at(1, 3), at(2, 3)}; }

    // Translation, rotation (Euler degrees, applied z, then x, then y) and scale.
    static Matrix4x4 TRS(Vector3 t, Vector3 eulerDegrees, Vector3 s)
    {
        const float cx = std::cos(eulerDegrees.x * math::Deg2Rad), sx = std::sin(eulerDegrees.x * math::Deg2Rad);
        const float cy = std::cos(eulerDegrees.y * math::Deg2Rad), sy = std::sin(eulerDegrees.y * math::Deg2Rad);
        const float cz = std::cos(eulerDegrees.z * math::Deg2Rad), sz = std::sin(eulerDegrees.z * math::Deg2Rad);
        // All three start as the identity, so only the four cells of each turning plane need
        // setting.
        Matrix4x4 rx, ry, rz;
        rx.at(1, 1) = cx; rx.at(1, 2) = -sx; rx.at(2, 1) = sx; rx.at(2, 2) = cx;
        ry.at(0, 0) = cy; ry.at(0, 2) = sy; ry.at(2, 0) = -sy; ry.at(2, 2) = cy;
        // A positive z angle turns counter-clockwise with y up: 90 degrees takes (1, 0, 0) to (0,
        // 1, 0).
        rz.at(0, 0) = cz; rz.at(0, 1) = -sz; rz.at(1, 0) = sz; rz.at(1, 1) = cz;
        Matrix4x4 r = ry * rx * rz;
        // Scaling the columns equals multiplying by a scale matrix on the right, so scale acts
        // before rotation. With scale (2, 1, 1) and z = 90, (1, 0, 0) becomes (2, 0, 0) and then
        // (0, 2, 0).
        for (int row = 0; row < 3; ++row) {
            r.at(row, 0) *= s.x;
            r.at(row, 1) *= s.y;
            r.at(row, 2) *= s.z;
        }
        // Written directly into the last column, so the position is neither rotated nor scaled.
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }

    // Inverse of an affine matrix; a singular one (zero scale) gives the identity.
    Matrix4x4 InverseAffine() const
    {
        const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
        const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
        const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
        // For a matrix made by TRS this is the product of the three scales, as rotations
        // contribute 1.
        const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        // The limit also catches tiny scales: a uniform 0.00005 gives about 1.25e-13 and so the
        // identity.
        if (std::fabs(det) < 1e-12f)
            return {};
        const float inv = 1.0f / det;
        Matrix4x4 r;
        // Cofactors over the determinant, already transposed: the cell at (0, 1) holds the
        // cofactor of `d`, not of `b`.
        r.at(0, 0) = (e * i - f * h) * inv;
        r.at(0, 1) = (c * h - b * i) * inv;
        r.at(0, 2) = (b * f - c * e) * inv;
        r.at(1, 0) = (f * g - d * i) * inv;
        r.at(1, 1) = (a * i - c * g) * inv;
        r.at(1, 2) = (c * d - a * f) * inv;
        r.at(2, 0) = (d * h - e * g) * inv;
        r.at(2, 1) = (b * g - a * h) * inv;
        r.at(2, 2) = (a * e - b * d) * inv;
        const Vector3 t = translation();
        // Undoing p' = A p + t gives p = A⁻¹ p' - A⁻¹ t, so the new translation is the old one
        // through the inverted 3x3 part, negated. With scale 2 and x translation 10 the inverse
        // has 0.5 and -5, taking 14 back to 2. MultiplyVector reads only the 3x3 cells, which must
        // be filled by now.
        const Vector3 it = r.MultiplyVector(t);
        r.at(0, 3) = -it.x;
        r.at(1, 3) = -it.y;
        r.at(2, 3) = -it.z;
        return r;
    }
};

} // namespace engine
