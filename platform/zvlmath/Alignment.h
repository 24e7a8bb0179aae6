#pragma once

// Alignment geometry: horizontal elements (lines, arcs, spirals, points of intersection), vertical
// elements, profiles and alignments with stationing.
//
// Conventions:
// - Directions of alignment geometry are azimuths in the base angle unit (degrees), clockwise from +y
//   (north): a direction d points along (sin d, cos d).
// - A rotation flag that is set, and a positive curvature or signed radius, turn clockwise (right).
// - A radius of 0 stands for an infinite radius (a straight end).
// - Chord step for a tolerance t at radius R: the turn 4·asin(√(t/2R)) (the same as 2·acos(1 − t/R),
//   without its loss of precision for small t/R), π when t ≥ R; a straight part steps to its end.
//   A tolerance that is not a positive finite number, or a radius that is NaN or 0, is refused
//   (the step is 0). An element piece whose smallest radius is at most half the tolerance steps to
//   its end (no point of it lies farther than a diameter from its chord), so every walk ends in a
//   number of steps bounded by length / radius. A piece whose end the station cannot be told from
//   (the rest of it is below the station's rounding) steps on from the next piece.
// - Degenerate curves are refused: a curve whose curvature, change of curvature, turn or (cubic
//   parabola) lateral offset is not a finite number does not resolve, and its Init… answers false.
//   No query answers true with a value that is not finite.
// - Stations are compared within 1e-9 or, at large stations, a few units of their rounding.
// - Spiral accuracy: a clothoid point is integrated by Gauss–Legendre quadrature on pieces of at most
//   0.5 rad of turn. The offset from the spiral's start is within 1e-9 m per km of length of the
//   exact curve; the coordinates add half an ulp of their magnitude. (Spirals turning more than
//   10000 rad use at most 20000 pieces and fall short of that bound.)
// - The cubic parabola (spiral kind 2) is stationed along its start tangent: at distance s the local
//   point is (s, k0·s²/2 + (k1 − k0)·s³/(6L)).

#include "zvlmath/Angle.h"
#include "zvlmath/Export.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zvl::math {

// A primitive piece of a resolved horizontal element: a line, arc, clothoid or cubic parabola.
struct CurvePiece
{
    int kind = 0;          // 0 line, 1 arc, 2 clothoid, 3 cubic parabola
    double x = 0.0;        // start
    double y = 0.0;
    double azimuth = 0.0;  // start direction, radians clockwise from +y
    double length = 0.0;
    double k0 = 0.0;       // signed curvature at the start and at the end (positive: clockwise)
    double k1 = 0.0;
};

// The point and direction (radians) at distance s (clamped into [0, length]) of a piece.
ZVLMATH_API void EvaluatePiece(const CurvePiece& piece, double s, double& x, double& y, double& azimuth);
// The chord step from distance s for the tolerance (never beyond the piece's end); 0 when refused.
ZVLMATH_API double PieceChordStep(const CurvePiece& piece, double s, double tolerance);
// The turn (radians) whose chord stays within the tolerance on a circle of the radius; 0 when refused.
ZVLMATH_API double ChordStepAngle(double radius, double tolerance);

// The start station of an alignment.
class ZVLMATH_API Stationing
{
public:
    void SetStartStation(double station) { m_start = station; }
    double GetStartStation() const { return m_start; }

private:
    double m_start = 0.0;
};

// ---- horizontal elements ----

class ZVLMATH_API HorizontalElement
{
public:
    HorizontalElement() = default;
    HorizontalElement(const HorizontalElement&) = default;
    HorizontalElement& operator=(const HorizontalElement&) = default;
    virtual ~HorizontalElement() = default;

    virtual HorizontalElement* Clone() const = 0;
    // 0 line, 1 arc, 2 spiral, 3 point of intersection.
    virtual int GetKind() const = 0;

    void SetName(const zvl::WString& name) { m_name = name; }
    const zvl::WString& GetName() const { return m_name; }

    // Cleared: the element starts where the previous one ends, in its direction.
    void SetOwnStart(bool own) { m_ownStart = own; }
    bool HasOwnStart() const { return m_ownStart; }

    void SetStartPoint(double x, double y);
    bool HasStartPoint() const { return m_hasStartPoint; }
    double GetStartX() const { return m_startX; }
    double GetStartY() const { return m_startY; }
    void SetStartDirection(double azimuth);
    bool HasStartDirection() const { return m_hasStartDirection; }
    virtual bool GetStartDirection(Angle& out) const;

    virtual bool GetLength(double& out) const = 0;
    // True when every value the element holds is a finite number.
    virtual bool HasFiniteValues() const;
    // Not wrapped: end minus start direction is the element's turn (past a half circle too).
    virtual bool GetEndDirection(Angle& out) const;
    // End minus start, from the element's own start point and direction.
    virtual bool GetEndOffset(double& dx, double& dy) const;

    // Resolved placement (set by an alignment, or from the element's own start by Resolve).
    bool IsResolved() const { return m_resolved; }
    double GetStartStation() const { return m_station; }
    bool GetStartStation(double& out) const;
    double GetResolvedLength() const;
    bool GetPointAtStation(double station, double& x, double& y) const;
    bool GetDirectionAtStation(double station, double& azimuth) const;
    void GetResolvedEnd(double& x, double& y, double& azimuth) const;
    // The chord step from the station for the tolerance; 0 when refused or unresolved.
    double GetChordStep(double station, double tolerance) const;

    // Places the element at a start (used by the alignment); false when its data are incomplete.
    bool Resolve(double x, double y, double azimuth, double station, const HorizontalElement* next);
    const std::vector<CurvePiece>& GetPieces() const { return m_pieces; }

protected:
    virtual bool BuildPieces(double x, double y, double azimuthRad, const HorizontalElement* next,
                             std::vector<CurvePiece>& pieces) const = 0;
    // Own start point (0, 0 when none) and own direction (0 when none), resolved on a copy.
    bool ResolveLocally(std::vector<CurvePiece>& pieces) const;

    zvl::WString m_name;
    bool m_ownStart = true;
    bool m_hasStartPoint = false;
    bool m_hasStartDirection = false;
    double m_startX = 0.0;
    double m_startY = 0.0;
    double m_startDirection = 0.0;  // degrees

    bool m_resolved = false;
    double m_station = 0.0;
    double m_endX = 0.0;
    double m_endY = 0.0;
    double m_endAzimuth = 0.0;  // radians
    std::vector<CurvePiece> m_pieces;
};

class ZVLMATH_API LineCurve
{
public:
    void SetLength(double length) { m_length = length; }
    double GetLength() const { return m_length; }

protected:
    double m_length = 0.0;
};

class ZVLMATH_API Line : public HorizontalElement, public LineCurve
{
public:
    Line* Clone() const override { return new Line(*this); }
    int GetKind() const override { return 0; }

    void SetDirection(double azimuth) { SetStartDirection(azimuth); }
    // Start and end point; the direction and length follow from them. False when a coordinate or the
    // length is not finite or the points coincide (the start point is still stored when it is finite).
    bool SetPoints(double x0, double y0, double x1, double y1);
    bool HasEndPoint() const { return m_hasEndPoint; }
    double GetEndX() const;
    double GetEndY() const;

    bool GetLength(double& out) const override;
    bool HasFiniteValues() const override;

protected:
    bool BuildPieces(double x, double y, double azimuthRad, const HorizontalElement* next,
                     std::vector<CurvePiece>& pieces) const override;

private:
    bool m_hasEndPoint = false;
    double m_endX = 0.0;
    double m_endY = 0.0;
};

// Length, radius and rotation of a circular arc. An arc whose curvature or turn is not a finite number
// (a radius below about 1e-308, a length more than about 1e308 radii) does not resolve.
class ZVLMATH_API ArcCurve
{
public:
    void Init(double length, double radius, bool clockwise);
    double GetLength() const { return m_length; }
    double GetRadius() const { return m_radius; }
    bool IsClockwise() const { return m_clockwise; }
    // The radius signed by the rotation (positive clockwise).
    double GetSignedRadius() const { return m_clockwise ? m_radius : -m_radius; }

private:
    double m_length = 0.0;
    double m_radius = 0.0;
    bool m_clockwise = true;
};

// An arc given by its start, centre and sweep, as produced by the From… operations. Each answers false
// when the points, radius, curvature or length it would give are not finite numbers.
struct ZVLMATH_API ArcDefinition
{
    double startX = 0.0;
    double startY = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
    Angle sweep;               // the swept angle, not negative
    bool clockwise = true;     // first flag
    bool fullCircle = false;   // second flag

    double GetRadius() const;
    double GetLength() const;

    // Radius and the two ends; the shorter of the two arcs in the rotation. False when the chord is
    // zero, longer than the diameter, or a value is not finite.
    static bool FromRadiusAndEnds(ArcDefinition& d, double radius, const Point2D& start, const Point2D& end,
                                  bool clockwise);
    // A circle starting at start about centre, sweeping the angle (0: a full circle).
    static bool FromCentreAndDirection(ArcDefinition& d, const Point2D& start, const Point2D& centre,
                                       const Angle& sweep, bool clockwise);
    // False when start or end lies at the centre, or their distances from it differ by more than
    // 0.001 + 1e-6 × radius.
    static bool FromStartCentreEnd(ArcDefinition& d, const Point2D& start, const Point2D& centre,
                                   const Point2D& end, bool clockwise);
    // Radial directions (azimuths from the centre) of the start and the end; equal ones give a
    // full circle.
    static bool FromRadialDirections(ArcDefinition& d, double radius, const Angle& startDirection,
                                     const Point2D& centre, const Angle& endDirection, bool clockwise);
    // A polyline bulge (tan of a quarter of the sweep, positive counter-clockwise) on the chord p–c.
    static bool FromChordAndBulge(ArcDefinition& d, const Point2D& p, const Point2D& c, double bulge);
};

class ZVLMATH_API ArcElement : public HorizontalElement
{
public:
    ArcElement* Clone() const override { return new ArcElement(*this); }
    int GetKind() const override { return 1; }

    ArcCurve& GetCurve() { return m_curve; }
    const ArcCurve& GetCurve() const { return m_curve; }
    // Start point, start direction and curve from the definition.
    void SetFromDefinition(const ArcDefinition& d);

    bool GetLength(double& out) const override;
    bool HasFiniteValues() const override;
    // Centre minus start (from the own start direction).
    bool GetCentreOffset(double& dx, double& dy) const;
    bool GetCentre(double& x, double& y) const;
    // The intersection of the tangents at start and end; false for a sweep of 180° or more.
    bool GetPointOfIntersection(double& x, double& y) const;

protected:
    bool BuildPieces(double x, double y, double azimuthRad, const HorizontalElement* next,
                     std::vector<CurvePiece>& pieces) const override;

    ArcCurve m_curve;
};

// A circular arc built from points.
class ZVLMATH_API Arc : public ArcElement
{
public:
    Arc() = default;
    // Start, centre and end; the curve stays empty when they do not define an arc.
    Arc(const Point2D& start, const Point2D& centre, const Point2D& end, bool clockwise);
    Arc* Clone() const override { return new Arc(*this); }

    bool InitFromStartAndCentre(const Point2D& start, const Point2D& centre, bool clockwise);
    Angle GetStartDirection() const;
    using ArcElement::GetStartDirection;
};

// Curvature law of a spiral.
class ZVLMATH_API SpiralCurve
{
public:
    // 1 clothoid, 2 cubic parabola.
    void SetKind(int kind) { m_kind = kind; }
    int GetKind() const { return m_kind; }

    // From straight to radius (atEnd) or from radius to straight. Each Init… answers false, and leaves
    // the curve without a length, for values whose curvatures, turn or offset are not finite.
    bool InitOneRadius(double length, double radius, bool clockwise, bool atEnd);
    bool InitTwoRadii(double length, double radius1, double radius2, bool clockwise);
    // Length from the change of direction (degrees) between the radii.
    bool InitRadiiOnly(double radius1, double radius2, double startDirection, double endDirection,
                       bool clockwise);

    double GetLength() const { return m_length; }
    double GetStartCurvature() const { return m_k0; }
    double GetEndCurvature() const { return m_k1; }
    // Absolute radii; 0 for a straight end.
    double GetStartRadius() const;
    double GetEndRadius() const;
    bool IsStartStraight() const { return m_k0 == 0.0; }
    bool IsEndStraight() const { return m_k1 == 0.0; }
    bool IsClockwise() const { return m_clockwise; }
    // A = √(L / |k1 − k0|), signed by the rotation (positive clockwise); 0 when undefined.
    double GetSignedParameter() const;
    double GetParameter() const;
    // The length, curvatures and their derived quantities are finite (for the current kind).
    bool IsSound() const;

private:
    bool Set(double length, double k0, double k1, bool clockwise);

    int m_kind = 1;
    double m_length = 0.0;
    double m_k0 = 0.0;
    double m_k1 = 0.0;
    bool m_clockwise = true;
};

class ZVLMATH_API Spiral : public HorizontalElement
{
public:
    Spiral* Clone() const override { return new Spiral(*this); }
    int GetKind() const override { return 2; }

    SpiralCurve& GetCurve() { return m_curve; }
    const SpiralCurve& GetCurve() const { return m_curve; }
    // A parameter carried from a format that states it.
    void SetParameter(double a, bool present)
    {
        m_parameter = a;
        m_hasParameter = present;
    }
    bool HasParameter() const { return m_hasParameter; }
    double GetParameter() const { return m_hasParameter ? m_parameter : m_curve.GetParameter(); }
    // Set: the sign of the curve's signed parameter gives the rotation.
    bool GetFlag() const { return true; }

    bool GetLength(double& out) const override;
    bool HasFiniteValues() const override;
    bool GetPointOfIntersection(double& x, double& y) const;

protected:
    bool BuildPieces(double x, double y, double azimuthRad, const HorizontalElement* next,
                     std::vector<CurvePiece>& pieces) const override;

private:
    SpiralCurve m_curve;
    double m_parameter = 0.0;
    bool m_hasParameter = false;
};

// The curves at a point of intersection of two tangents: the line from the back tangent's point, an
// entry spiral, an arc and an exit spiral. Parts: 0 line, 1 entry spiral, 2 arc, 3 exit spiral.
class ZVLMATH_API PICurves
{
public:
    PICurves() = default;
    PICurves(const PICurves& other);
    PICurves& operator=(const PICurves& other);
    ~PICurves();

    void Define(double x, double y, double entryLength, double radius, double exitLength);
    void SetBackTangent(double x, double y, const Angle& direction);
    void SetForwardDirection(const Angle& direction);

    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    // The part of the role, computed on demand; null when it is not defined.
    const HorizontalElement* GetPart(int role) const;
    bool IsPartDefined(int role) const { return GetPart(role) != nullptr; }
    // False when a curve the values ask for cannot be built (its curvature or turn is not finite).
    bool IsSound() const;
    bool HasFiniteValues() const;

private:
    void Compute() const;
    void Clear() const;

    double m_x = 0.0;
    double m_y = 0.0;
    double m_entryLength = 0.0;
    double m_radius = 0.0;
    double m_exitLength = 0.0;
    bool m_hasBack = false;
    double m_backX = 0.0;
    double m_backY = 0.0;
    double m_backDirection = 0.0;
    bool m_hasForward = false;
    double m_forwardDirection = 0.0;

    mutable bool m_computed = false;
    mutable bool m_unsound = false;
    mutable HorizontalElement* m_parts[4] = {nullptr, nullptr, nullptr, nullptr};
};

// A point of intersection: in an alignment its back tangent runs from the previous end and its
// forward direction points at the next element's start.
class ZVLMATH_API PIElement : public HorizontalElement
{
public:
    PIElement* Clone() const override { return new PIElement(*this); }
    int GetKind() const override { return 3; }

    PICurves& GetCurves() { return m_curves; }
    const PICurves& GetCurves() const { return m_curves; }
    bool GetLength(double& out) const override;
    bool HasFiniteValues() const override;
    // The point where the next element's tangent starts: its start point, or a PI's own point.
    static bool GetLeadPoint(const HorizontalElement& next, double& x, double& y);

protected:
    bool BuildPieces(double x, double y, double azimuthRad, const HorizontalElement* next,
                     std::vector<CurvePiece>& pieces) const override;

private:
    PICurves m_curves;
};

class ZVLMATH_API HorizontalAlignment
{
public:
    HorizontalAlignment() = default;
    HorizontalAlignment(const HorizontalAlignment& other);
    HorizontalAlignment& operator=(const HorizontalAlignment& other);
    virtual ~HorizontalAlignment() = default;

    Stationing& GetStationing() { return m_stationing; }
    const Stationing& GetStationing() const { return m_stationing; }
    void SetStartPoint(double x, double y, double z);
    double GetStartX() const { return m_startX; }
    double GetStartY() const { return m_startY; }
    double GetStartZ() const { return m_startZ; }

    // Keeps a copy; false when the element holds values that are not finite.
    bool AddElement(const HorizontalElement& element);
    int GetElementCount() const { return static_cast<int>(m_elements.size()); }
    // The element, placed; null out of range or when it cannot be placed.
    const HorizontalElement* GetElement(int index) const;
    // Index of the element holding the station, -1 when none (outside, or not placed).
    int FindElementAtStation(double station) const;
    bool GetLength(double& out) const;
    bool GetCoordinatesAtStation(double station, double& x, double& y) const;
    bool GetDirectionAtStation(double station, double& azimuth) const;

private:
    bool ResolveUpTo(int index) const;

    Stationing m_stationing;
    double m_startX = 0.0;
    double m_startY = 0.0;
    double m_startZ = 0.0;
    std::vector<std::unique_ptr<HorizontalElement>> m_elements;
    mutable int m_resolved = 0;    // elements placed
    mutable bool m_failed = false; // an element could not be placed
    mutable double m_resolvedStart = 0.0;
};

// ---- vertical elements ----

// A parabola z = z0 + g0·(s − s0) + c·(s − s0)² on [s0, s1].
struct VerticalPiece
{
    double s0 = 0.0;
    double s1 = 0.0;
    double z0 = 0.0;
    double g0 = 0.0;
    double c = 0.0;
};

class ZVLMATH_API VerticalElement
{
public:
    VerticalElement() = default;
    VerticalElement(const VerticalElement&) = default;
    VerticalElement& operator=(const VerticalElement&) = default;
    virtual ~VerticalElement() = default;
    virtual VerticalElement* Clone() const = 0;

    // A point of vertical intersection (placed from its neighbours) or an element with its own ends.
    virtual bool IsIntersection() const { return false; }
    // Own vertex (intersections) or start point (others).
    virtual double GetKeyStation() const = 0;
    virtual double GetKeyElevation() const = 0;
    // True when every value the element holds is a finite number.
    virtual bool HasFiniteValues() const = 0;

    bool IsResolved() const { return m_resolved; }
    double GetStartStation() const;
    double GetEndStation() const;
    double GetLength() const { return GetEndStation() - GetStartStation(); }
    double GetStartElevation() const;
    bool GetElevationAtStation(double station, double& z) const;
    bool GetGradeAtStation(double station, double& grade) const;
    double GetChordStep(double station, double tolerance) const;
    void GetEnd(double& s, double& z, double& grade) const;

    // Places the element after the previous one's end (s, z, grade); next may be null.
    virtual bool Resolve(bool first, double s, double z, double grade, const VerticalElement* previous,
                         const VerticalElement* next) = 0;

protected:
    bool m_resolved = false;
    std::vector<VerticalPiece> m_pieces;
};

// A grade line (s0, z0) to (s1, z1), with a parabolic bulge e at its middle when five values are given.
class ZVLMATH_API VerticalSegment : public VerticalElement
{
public:
    VerticalSegment() = default;
    VerticalSegment(double s0, double z0, double s1, double z1);
    VerticalSegment(double s0, double z0, double s1, double z1, double e);
    VerticalSegment* Clone() const override { return new VerticalSegment(*this); }

    void Set(double s0, double z0, double s1, double z1, double e = 0.0);
    double GetKeyStation() const override { return m_s0; }
    double GetKeyElevation() const override { return m_z0; }
    bool HasFiniteValues() const override;
    bool Resolve(bool first, double s, double z, double grade, const VerticalElement* previous,
                 const VerticalElement* next) override;

private:
    double m_s0 = 0.0, m_z0 = 0.0, m_s1 = 0.0, m_z1 = 0.0, m_e = 0.0;
};

// A parabola joined to the previous element's end and ending at (s1, z1); k is carried.
class ZVLMATH_API VerticalCurveA : public VerticalElement
{
public:
    VerticalCurveA* Clone() const override { return new VerticalCurveA(*this); }
    void Init(double z1, double k, double s1);
    double GetParameter() const { return m_k; }
    double GetKeyStation() const override { return m_s1; }
    double GetKeyElevation() const override { return m_z1; }
    bool HasFiniteValues() const override;
    bool Resolve(bool first, double s, double z, double grade, const VerticalElement* previous,
                 const VerticalElement* next) override;

private:
    double m_z1 = 0.0, m_k = 0.0, m_s1 = 0.0;
};

// A point of vertical intersection with a symmetric parabola whose length is the curve radius times
// the change of grade.
class ZVLMATH_API VerticalCurveB : public VerticalElement
{
public:
    VerticalCurveB* Clone() const override { return new VerticalCurveB(*this); }
    void Init(double station, double elevation, double radius);
    bool IsIntersection() const override { return true; }
    double GetKeyStation() const override { return m_station; }
    double GetKeyElevation() const override { return m_elevation; }
    bool HasFiniteValues() const override;
    bool Resolve(bool first, double s, double z, double grade, const VerticalElement* previous,
                 const VerticalElement* next) override;

private:
    double m_station = 0.0, m_elevation = 0.0, m_radius = 0.0;
};

// A point of vertical intersection with a symmetric parabola of a given length. Record: station,
// elevation, curve length, curve start station, unused.
class ZVLMATH_API VerticalCurveC : public VerticalElement
{
public:
    VerticalCurveC* Clone() const override { return new VerticalCurveC(*this); }
    void Init(const double record[5], bool flag);
    void SetOptional(double value, bool present)
    {
        m_optional = value;
        m_hasOptional = present;
    }
    bool HasOptional() const { return m_hasOptional; }
    double GetOptional() const { return m_optional; }
    double GetCurveLength() const { return m_length; }
    double GetCurveStart() const { return m_curveStart; }
    bool IsIntersection() const override { return true; }
    double GetKeyStation() const override { return m_station; }
    double GetKeyElevation() const override { return m_elevation; }
    bool HasFiniteValues() const override;
    bool Resolve(bool first, double s, double z, double grade, const VerticalElement* previous,
                 const VerticalElement* next) override;

private:
    double m_station = 0.0, m_elevation = 0.0, m_length = 0.0, m_curveStart = 0.0;
    double m_optional = 0.0;
    bool m_hasOptional = false;
};

class ZVLMATH_API Profile
{
public:
    Profile() = default;
    Profile(const Profile& other);
    Profile& operator=(const Profile& other);
    virtual ~Profile() = default;

    // Keeps a copy; false when the element holds values that are not finite.
    bool AddElement(const VerticalElement& element);
    int GetElementCount() const { return static_cast<int>(m_elements.size()); }
    // The element, placed; null out of range or when it cannot be placed.
    const VerticalElement* GetElement(int index) const;
    // Index of the element holding the station, searched from index from; -1 when none.
    int FindElementAtStation(double station, int from) const;
    bool GetElevationAtStation(double station, double& z) const;
    bool GetGradeAtStation(double station, double& grade) const;

private:
    bool ResolveUpTo(int index) const;

    std::vector<std::unique_ptr<VerticalElement>> m_elements;
    mutable int m_resolved = 0;
    mutable bool m_failed = false;
};

class ZVLMATH_API VerticalAlignment : public Profile
{
public:
    Stationing& GetStationing() { return m_stationing; }
    const Stationing& GetStationing() const { return m_stationing; }
    void SetStartPoint(double x, double y, double z)
    {
        m_startX = x;
        m_startY = y;
        m_startZ = z;
    }
    // The first element's start elevation, else the start point's height.
    double GetStartHeight() const;

private:
    Stationing m_stationing;
    double m_startX = 0.0, m_startY = 0.0, m_startZ = 0.0;
};

// A 3D alignment: a horizontal alignment and a profile with one stationing.
class ZVLMATH_API Alignment
{
public:
    Alignment() = default;
    Alignment(const Alignment& other) = default;
    Alignment& operator=(const Alignment& other) = default;
    virtual ~Alignment() = default;

    bool AddHorizontalElement(const HorizontalElement& element) { return m_horizontal.AddElement(element); }
    bool AddVerticalElement(const VerticalElement& element) { return m_profile.AddElement(element); }
    int GetHorizontalElementCount() const { return m_horizontal.GetElementCount(); }
    int GetVerticalElementCount() const { return m_profile.GetElementCount(); }
    const HorizontalAlignment& GetHorizontal() const { return m_horizontal; }
    const Profile& GetProfile() const { return m_profile; }

    void SetStartPoint(double x, double y, double z);
    double GetStartX() const { return m_horizontal.GetStartX(); }
    double GetStartY() const { return m_horizontal.GetStartY(); }
    double GetStartZ() const { return m_horizontal.GetStartZ(); }
    Stationing& GetStationing() { return m_horizontal.GetStationing(); }
    const Stationing& GetStationing() const { return m_horizontal.GetStationing(); }

    const HorizontalElement* FindHorizontalElementAtStation(double station, int& index) const;
    const VerticalElement* FindVerticalElementAtStation(double station, int& index) const;
    bool GetCoordinatesAtStation(double station, double& x, double& y) const;
    bool GetElevationAtStation(double station, double& z) const;
    // The direction (azimuth, degrees) at the station.
    virtual bool GetValueAtStation(double station, double& out) const;
    // The grade at the station.
    bool GetOtherValueAtStation(double station, double& out) const;

private:
    HorizontalAlignment m_horizontal;
    Profile m_profile;
};

} // namespace zvl::math
