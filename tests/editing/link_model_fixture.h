// One model for the link-section, affects and connection-rule tests,
// built through the model vocabulary with labels for every element.
//
// Top-level model T holds one component of each class, drawn with a
// centre: compartment c, state st, variable v and event ev, a free
// function fn, clouds cl1 (with flow f1 from c) and cl0 (without links),
// alarm al, text tx, condition cd, creation cr, immigration im,
// reproduction rp, loss ls, and a second variable v2; c, st and v carry
// implicit function nodes fc, fst and fv made by hand.  v has a ghost g
// (influence gl).  The influence cf runs from c into fv.
//
// Submodel S (named S) holds variables u and u2 (function nodes fu, fu2),
// compartments cin and cin2, a cloud cls with the flow fb from cin2, a
// nested submodel R1 and three border nodes:
//   - k1 (v to S) continued by k2 (bi to fu): an influence entering S;
//   - i1 (u to bo) continued by i2 (S to fst): an influence leaving S;
//   - fl1 (c to S, its valve ffl holding the value) continued by fl2 (bf
//     to cin): a flow entering S.
// Submodels Q2 and Q are joined by the relation rel, and crossed by the
// influence r1 (x2 to bq2) - r2 (Q2 to Q) - r3 (bq to fy, y's function
// node).  Q is sized by size('S'); so is W in a second top-level model T2.
#pragma once

#include "diagram/completeness.h"
#include "model/model_query_test_support.h"
#include "session/drawing_style.h"

namespace eng::testing {

class LinkModel : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        provide_drawing_style();
        change_style(A("sd"));
        provide_completeness();
        build();
        drain_log();
    }
    void TearDown() override {
        facts().retractall(F("style_is", {V()}));
        ModelQueryTest::TearDown();
    }

    // A component drawn at a centre.
    Term component(const std::string& label, const char* cls, const Term& container) {
        const Term n = node(label, cls, container);
        EXPECT_TRUE(has_new_graphical_attribute(n, of("centre", Ints({10, 10}))));
        return n;
    }
    // A submodel drawn with a box.
    Term submodel(const std::string& label, const Term& container) {
        const Term n = node(label, "submodel", container);
        EXPECT_TRUE(has_new_graphical_attribute(n, of("bounding_box", Ints({0, 0, 100, 100}))));
        return n;
    }
    // The implicit function node of a node host: a function node beside
    // it with an influence into it, neither drawn.
    Term function_for(const std::string& label, const Term& host) {
        const Term container = V();
        EXPECT_TRUE(is_part_of(host, container));
        const Term fn = node(label, "function", container);
        arc(label + ">", fn, host, "influence");
        return fn;
    }
    // A drawn link or section.
    Term link(const std::string& label, const Term& from, const Term& to, const char* type) {
        const Term a = arc(label, from, to, type);
        EXPECT_TRUE(has_new_graphical_attribute(a, of("curve", Ints({0, 0}))));
        return a;
    }

    Term t, c, st, v, ev, fnode, cl1, cl0, al, tx, cd, cr, im, rp, ls, v2, g;
    Term fc, fst, fv, f1, cf, gl;
    Term s, u, u2, cin, cin2, cls, r1_sub, bi, bo, bf, fu, fu2, fb;
    Term k1, k2, i1, i2, fl1, fl2, ffl;
    Term q, q2, x2, y, fy, bq, bq2, rel, r1, r2, r3, t2, w;

private:
    void build() {
        t = submodel("T", A("root"));
        c = component("c", "compartment", t);
        st = component("st", "state", t);
        v = component("v", "variable", t);
        ev = component("ev", "event", t);
        fnode = component("fn", "function", t);
        cl1 = component("cl1", "cloud", t);
        cl0 = component("cl0", "cloud", t);
        al = component("al", "alarm", t);
        tx = component("tx", "text", t);
        cd = component("cd", "condition", t);
        cr = component("cr", "creation", t);
        im = component("im", "immigration", t);
        rp = component("rp", "reproduction", t);
        ls = component("ls", "loss", t);
        v2 = component("v2", "variable", t);
        g = component("g", "variable", t);
        fc = function_for("fc", c);
        fst = function_for("fst", st);
        fv = function_for("fv", v);
        f1 = link("f1", c, cl1, "flow");
        cf = link("cf", c, fv, "influence");
        gl = link("gl", v, g, "influence");

        s = submodel("S", t);
        name_node(s, A("S"));
        u = component("u", "variable", s);
        u2 = component("u2", "variable", s);
        cin = component("cin", "compartment", s);
        cin2 = component("cin2", "compartment", s);
        cls = component("cls", "cloud", s);
        r1_sub = submodel("R1", s);
        fu = function_for("fu", u);
        fu2 = function_for("fu2", u2);
        fb = link("fb", cin2, cls, "flow");
        bi = node("bi", "border", s);
        bo = node("bo", "border", s);
        bf = node("bf", "border", s);
        k1 = link("k1", v, s, "influence");
        k2 = link("k2", bi, fu, "influence");
        tie(k1, k2);
        i1 = link("i1", u, bo, "influence");
        i2 = link("i2", s, fst, "influence");
        tie(i1, i2);
        fl1 = link("fl1", c, s, "flow");
        ffl = node("ffl", "function", fl1);
        EXPECT_TRUE(has_new_class_refinement(ffl, of("value", I(1))));
        fl2 = link("fl2", bf, cin, "flow");
        tie(fl1, fl2);

        q = submodel("Q", t);
        q2 = submodel("Q2", t);
        x2 = component("x2", "variable", q2);
        y = component("y", "variable", q);
        fy = function_for("fy", y);
        bq2 = node("bq2", "border", q2);
        bq = node("bq", "border", q);
        rel = link("rel", q2, q, "relation");
        r1 = link("r1", x2, bq2, "influence");
        r2 = link("r2", q2, q, "influence");
        r3 = link("r3", bq, fy, "influence");
        tie(r1, r2);
        tie(r2, r3);
        const Term sized = L({F("=", {A("count"), L({F("size", {A("S")})})})});
        EXPECT_TRUE(has_new_class_refinement(q, of("multiplication_spec", sized)));

        t2 = submodel("T2", A("root"));
        w = submodel("W", t2);
        EXPECT_TRUE(has_new_class_refinement(w, of("multiplication_spec", sized)));
    }
};

}  // namespace eng::testing
