// shapes.cpp - areas of a few shapes, sorted from small to large.
#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

namespace {
constexpr double kPi = 3.14159265358979;
}

class Shape {
public:
    // Needed because the vector in main destroys each Circle through a unique_ptr to Shape;
    // without a virtual destructor that delete would be undefined behavior.
    virtual ~Shape() = default;
    virtual double area() const = 0;
    virtual const char *name() const = 0;
};

class Circle : public Shape {
public:
    explicit Circle(double r) : r_(r) {}
    double area() const override;
    const char *name() const override { return "circle"; }
private:
    double r_;  /* radius */
};

double Circle::area() const {
    return kPi * r_ * r_;
}

int main() {
    std::vector<std::unique_ptr<Shape>> shapes;
    for (double r : {2.0, 0.5, 1.0})
        shapes.push_back(std::make_unique<Circle>(r));
    // Sorting moves the owning pointers, and the comparison takes them by reference because a
    // unique_ptr cannot be copied. Radii 2.0, 0.5, 1.0 end up as 0.5, 1.0, 2.0.
    std::sort(shapes.begin(), shapes.end(),
              [](const auto &a, const auto &b) { return a->area() < b->area(); });
    for (const auto &s : shapes)
        std::cout << s->name() << ' ' << s->area() << '\n';
    return 0;
}
