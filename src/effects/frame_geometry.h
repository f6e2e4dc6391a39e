#pragma once

// The per-frame quantities every style computes its shapes from.
struct FrameGeometry {
  int W = 0;
  int H = 0;
  int X = 0;  // extents reached at this progress, in the picture's proportions
  int Y = 0;
  int SnapDistance = 0;
};

FrameGeometry ComputeFrameGeometry(int width, int height, int progress, int step);
