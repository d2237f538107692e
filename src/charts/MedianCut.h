#pragma once
// Colour reduction of an RGB image to a palette of at most a given number of
// colours by a median cut, without dithering: the colour cube (6 bits a
// channel) is cut into boxes of about equal pixel counts along their longest
// side, and every pixel takes the mean colour of its box. An image that
// already has few enough colours keeps them exactly.
#include "charts/RgbImage.h"

// Reduces the image in place; maxColours from 1 to 256. Returns the number of
// distinct colours left.
int ReduceColoursMedianCut(RgbImage& image, int maxColours);
