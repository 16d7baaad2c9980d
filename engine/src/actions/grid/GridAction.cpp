// The grid action base: installing the effect in its node's slot, keeping the mesh in step with
// the action's progress, and drawing the node's picture through the mesh.
#include "actions/grid/GridPicture.h"
#include "sprig/Director.h"
#include "sprig/GridActions.h"
#include "sprig/Log.h"
#include "sprig/Node.h"

namespace sprig {

GridAction::GridAction() = default;

GridAction::~GridAction() { uninstall(); }

bool GridAction::initWithGrid(float duration, Size grid) {
    m_gridSize = grid;
    GridMesh::gridSides(grid, m_columns, m_rows);
    if (float(m_columns) != grid.width || float(m_rows) != grid.height) {
        static bool reported = false;
        if (!reported)
            logLine("GRID: a grid of %g x %g tiles is not whole or not within 1..%d; %d x %d used",
                    double(grid.width), double(grid.height), GridMesh::kMaxGridSide, m_columns, m_rows);
        reported = true;
    }
    return initWithDuration(duration);
}

void GridAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_lastT = 0;
    m_mesh.reset(meshKind(), m_columns, m_rows, Director::instance().winSize());
    prepare();
    if (m_node.get() != target) uninstall();
    if (target) {
        m_node = target;
        target->setGridEffect(this);
    }
}

void GridAction::update(float t) {
    m_lastT = t;
    m_mesh.restore();
    warp(t);
}

void GridAction::stop() {
    uninstall();
    if (m_picture) m_picture->release();
    ActionInterval::stop();
}

void GridAction::uninstall() {
    if (!m_node) return;
    // A later effect on the same node owns the slot now; leave it to that one.
    if (m_node->gridEffect() == this) m_node->setGridEffect(nullptr);
    m_node.reset();
}

bool GridAction::drawNode(Node& node, Renderer& r, const Affine& parentToWorld) {
    // While the picture is taken the node draws itself, into the picture.
    if (m_capturing || &node != m_node.get()) return false;
    if (!m_picture) m_picture = std::make_unique<grid::GridPicture>();
    m_capturing = true;
    const bool ok = m_picture->capture(r, m_mesh.area(), [&] { node.visit(r, parentToWorld); });
    m_capturing = false;
    if (!ok) return false;
    m_picture->drawMesh(r, m_mesh);
    return true;
}

}  // namespace sprig
