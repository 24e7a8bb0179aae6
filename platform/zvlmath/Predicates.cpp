// Exact orientation and in-circle signs: a floating-point filter first, then exact arithmetic on
// expansions (sums of non-overlapping doubles, ordered by increasing magnitude).

#include "zvlmath/Predicates.h"
#include "zvlmath/Triangulator.h"

#include <cmath>
#include <vector>

namespace zvl::math {

namespace {

constexpr double kEpsilon = 0x1p-53; // half the rounding unit of 1
constexpr double kSplitter = 134217729.0; // 2^27 + 1

inline void TwoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    const double bv = x - a;
    const double av = x - bv;
    y = (a - av) + (b - bv);
}

inline void FastTwoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    y = b - (x - a);
}

inline void TwoDiff(double a, double b, double& x, double& y)
{
    x = a - b;
    const double bv = a - x;
    const double av = x + bv;
    y = (a - av) + (bv - b);
}

inline void Split(double a, double& hi, double& lo)
{
    const double c = kSplitter * a;
    hi = c - (c - a);
    lo = a - hi;
}

inline void TwoProduct(double a, double b, double& x, double& y)
{
    x = a * b;
    double ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    const double e1 = x - ah * bh;
    const double e2 = e1 - al * bh;
    const double e3 = e2 - ah * bl;
    y = al * bl - e3;
}

// h = e + f with zero components removed; h holds at least elen + flen doubles.
int Sum(int elen, const double* e, int flen, const double* f, double* h)
{
    int i = 0;
    int j = 0;
    auto take = [&]() {
        if (j >= flen || (i < elen && std::fabs(e[i]) <= std::fabs(f[j])))
            return e[i++];
        return f[j++];
    };
    int n = 0;
    double q = take();
    while (i < elen || j < flen)
    {
        double next = take();
        double sum, tail;
        TwoSum(q, next, sum, tail);
        if (tail != 0.0)
            h[n++] = tail;
        q = sum;
    }
    if (q != 0.0 || n == 0)
        h[n++] = q;
    return n;
}

// h = e * b with zero components removed; h holds at least 2 * elen doubles.
int Scale(int elen, const double* e, double b, double* h)
{
    int n = 0;
    double q, tail;
    TwoProduct(e[0], b, q, tail);
    if (tail != 0.0)
        h[n++] = tail;
    for (int i = 1; i < elen; ++i)
    {
        double p1, p0, sum;
        TwoProduct(e[i], b, p1, p0);
        TwoSum(q, p0, sum, tail);
        if (tail != 0.0)
            h[n++] = tail;
        FastTwoSum(p1, sum, q, tail);
        if (tail != 0.0)
            h[n++] = tail;
    }
    if (q != 0.0 || n == 0)
        h[n++] = q;
    return n;
}

// A bounded expansion on the stack.
template <int N> struct Expansion
{
    double c[N];
    int n = 0;
};

// out = e * f; out holds at least 2 * e.n * f.n doubles.
template <int A, int B, int C> void Multiply(const Expansion<A>& e, const Expansion<B>& f, Expansion<C>& out)
{
    double part[2 * A];
    double work[C];
    out.n = 0;
    for (int j = 0; j < f.n; ++j)
    {
        const int pn = Scale(e.n, e.c, f.c[j], part);
        if (out.n == 0)
        {
            for (int k = 0; k < pn; ++k)
                out.c[k] = part[k];
            out.n = pn;
            continue;
        }
        const int wn = Sum(out.n, out.c, pn, part, work);
        for (int k = 0; k < wn; ++k)
            out.c[k] = work[k];
        out.n = wn;
    }
}

template <int A, int B, int C> void Add(const Expansion<A>& e, const Expansion<B>& f, Expansion<C>& out)
{
    out.n = Sum(e.n, e.c, f.n, f.c, out.c);
}

template <int A> void Negate(Expansion<A>& e)
{
    for (int k = 0; k < e.n; ++k)
        e.c[k] = -e.c[k];
}

template <int A> int Sign(const Expansion<A>& e)
{
    const double top = e.c[e.n - 1];
    return top > 0.0 ? 1 : (top < 0.0 ? -1 : 0);
}

Expansion<2> Difference(double a, double b)
{
    Expansion<2> d;
    double x, y;
    TwoDiff(a, b, x, y);
    if (y != 0.0)
        d.c[d.n++] = y;
    d.c[d.n++] = x;
    return d;
}

// (a - c) x (b - c), exactly.
void OrientDeterminant(const double* a, const double* b, const double* c, Expansion<16>& det)
{
    const Expansion<2> acx = Difference(a[0], c[0]);
    const Expansion<2> acy = Difference(a[1], c[1]);
    const Expansion<2> bcx = Difference(b[0], c[0]);
    const Expansion<2> bcy = Difference(b[1], c[1]);
    Expansion<8> left, right;
    Multiply(acx, bcy, left);
    Multiply(acy, bcx, right);
    Negate(right);
    Add(left, right, det);
}

// An expansion as hi + lo with about 104 bits: the components summed from the smallest.
void ToDoubleDouble(const double* e, int n, double& hi, double& lo)
{
    double s = 0.0;
    double t = 0.0;
    for (int k = 0; k < n; ++k)
    {
        double x, y;
        TwoSum(s, e[k], x, y);
        s = x;
        t += y;
    }
    FastTwoSum(s, t, hi, lo);
}

} // namespace

int detail::OrientExact(const double* a, const double* b, const double* c)
{
    Expansion<16> det;
    OrientDeterminant(a, b, c, det);
    return Sign(det);
}

void detail::Crossing(const double* a, const double* b, const double* c, const double* d, double* out, double& f)
{
    // The crossing is c + f (d - c) with f = orient(a, b, c) / (orient(a, b, c) - orient(a, b, d)),
    // or d + g (c - d) with g = 1 - f. It is taken from the end nearer to it (the smaller
    // orientation), so that the fraction stays small and keeps its digits for a long segment.
    Expansion<16> oc, od;
    OrientDeterminant(a, b, c, oc);
    OrientDeterminant(a, b, d, od);
    double ch, cl, dh, dl;
    ToDoubleDouble(oc.c, oc.n, ch, cl);
    ToDoubleDouble(od.c, od.n, dh, dl);
    const bool fromC = std::fabs(ch) <= std::fabs(dh);
    const double* from = fromC ? c : d;
    const double* to = fromC ? d : c;
    Expansion<16>& near = fromC ? oc : od;
    Expansion<16>& far = fromC ? od : oc;
    Expansion<32> den;
    Negate(far);
    Add(near, far, den);
    double nh, nl, eh, el;
    ToDoubleDouble(near.c, near.n, nh, nl);
    ToDoubleDouble(den.c, den.n, eh, el);
    // Double-double quotient: one correction step of the double quotient.
    const double q1 = nh / eh;
    double p1, p2;
    TwoProduct(q1, eh, p1, p2);
    const double r = (((nh - p1) - p2) + nl) - q1 * el;
    double gh, gl;
    FastTwoSum(q1, r / eh, gh, gl);
    if (gh < 0.0 || (gh == 0.0 && gl < 0.0))
    {
        gh = 0.0;
        gl = 0.0;
    }
    else if (gh > 0.5)
    {
        gh = 0.5;
        gl = 0.0;
    }
    for (int k = 0; k < 2; ++k)
    {
        double xh, xl, ph, pl, sh, sl;
        TwoDiff(to[k], from[k], xh, xl);
        TwoProduct(gh, xh, ph, pl);
        pl += gh * xl + gl * xh;
        TwoSum(from[k], ph, sh, sl);
        out[k] = sh + (sl + pl);
    }
    f = fromC ? gh : 1.0 - gh;
}

int detail::LoopOrientation(const double* xy, std::size_t n)
{
    if (n < 3)
        return 0;
    // Shoelace sum relative to the first point, with a bound on its rounding (differences,
    // products and n additions) over the sum of the magnitudes of the products.
    const double x0 = xy[0];
    const double y0 = xy[1];
    double area = 0.0;
    double magnitude = 0.0;
    for (std::size_t i = 1; i + 1 < n; ++i)
    {
        const double ux = xy[2 * i] - x0, uy = xy[2 * i + 1] - y0;
        const double wx = xy[2 * i + 2] - x0, wy = xy[2 * i + 3] - y0;
        const double left = ux * wy;
        const double right = uy * wx;
        area += left - right;
        magnitude += std::fabs(left) + std::fabs(right);
    }
    const double bound = (static_cast<double>(n) + 8.0) * 2.0 * kEpsilon * magnitude;
    if (area > bound)
        return 1;
    if (-area > bound)
        return -1;
    std::vector<double> sum(1, 0.0);
    std::vector<double> next;
    for (std::size_t i = 1; i + 1 < n; ++i)
    {
        Expansion<16> term;
        OrientDeterminant(&xy[2 * i], &xy[2 * i + 2], xy, term);
        next.resize(sum.size() + static_cast<std::size_t>(term.n));
        const int m = Sum(static_cast<int>(sum.size()), sum.data(), term.n, term.c, next.data());
        next.resize(static_cast<std::size_t>(m));
        sum.swap(next);
    }
    const double top = sum.back();
    return top > 0.0 ? 1 : (top < 0.0 ? -1 : 0);
}

namespace {

// bx * cy - cx * by
void Cross(const Expansion<2>& bx, const Expansion<2>& by, const Expansion<2>& cx, const Expansion<2>& cy,
           Expansion<16>& out)
{
    Expansion<8> left, right;
    Multiply(bx, cy, left);
    Multiply(cx, by, right);
    Negate(right);
    Add(left, right, out);
}

void Lift(const Expansion<2>& x, const Expansion<2>& y, Expansion<16>& out)
{
    Expansion<8> xx, yy;
    Multiply(x, x, xx);
    Multiply(y, y, yy);
    Add(xx, yy, out);
}

} // namespace

int detail::InCircleExact(const double* a, const double* b, const double* c, const double* d)
{
    const Expansion<2> adx = Difference(a[0], d[0]);
    const Expansion<2> ady = Difference(a[1], d[1]);
    const Expansion<2> bdx = Difference(b[0], d[0]);
    const Expansion<2> bdy = Difference(b[1], d[1]);
    const Expansion<2> cdx = Difference(c[0], d[0]);
    const Expansion<2> cdy = Difference(c[1], d[1]);
    Expansion<16> bc, ca, ab, alift, blift, clift;
    Cross(bdx, bdy, cdx, cdy, bc);
    Cross(cdx, cdy, adx, ady, ca);
    Cross(adx, ady, bdx, bdy, ab);
    Lift(adx, ady, alift);
    Lift(bdx, bdy, blift);
    Lift(cdx, cdy, clift);
    Expansion<512> ta, tb, tc;
    Multiply(alift, bc, ta);
    Multiply(blift, ca, tb);
    Multiply(clift, ab, tc);
    Expansion<1024> ab2;
    Add(ta, tb, ab2);
    Expansion<1536> det;
    Add(ab2, tc, det);
    return Sign(det);
}

int Orient2d(const double* a, const double* b, const double* c) { return detail::Orient(a, b, c); }

int InCircle(const double* a, const double* b, const double* c, const double* d) { return detail::Circle(a, b, c, d); }

} // namespace zvl::math
