"use strict";
// Screenshots read and compared inside the browser test's own process: PNG decoding of
// the kinds the native runner and Chromium write (8 bits a channel, not interlaced).
const fs = require("fs");
const zlib = require("zlib");

const CHANNELS = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

// {width, height, rgb}: the picture as 3 bytes a pixel, over black where it is transparent
// as a screenshot has no transparency of its own.
function readPng(file) {
  const buf = fs.readFileSync(file);
  if (buf.length < 33 || buf.readUInt32BE(0) !== 0x89504e47) throw new Error(`${file}: not a PNG`);
  let at = 8, width = 0, height = 0, type = -1, palette = null;
  const data = [];
  while (at + 8 <= buf.length) {
    const len = buf.readUInt32BE(at), kind = buf.toString("latin1", at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + len);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || body[12] !== 0 || !(type in CHANNELS))
        throw new Error(`${file}: a PNG of ${body[8]} bits, colour type ${type}, interlace ${body[12]} is not read here`);
    } else if (kind === "PLTE") palette = body;
    else if (kind === "IDAT") data.push(body);
    else if (kind === "IEND") break;
    at += 12 + len;
  }
  if (!width || !height || (type === 3 && !palette)) throw new Error(`${file}: a broken PNG`);
  const bpp = CHANNELS[type], stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(data));
  if (raw.length < (stride + 1) * height) throw new Error(`${file}: the PNG's data is short`);
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], src = y * (stride + 1) + 1, row = y * stride, prev = row - stride;
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? px[row + x - bpp] : 0, b = y > 0 ? px[prev + x] : 0, c = x >= bpp && y > 0 ? px[prev + x - bpp] : 0;
      let p = raw[src + x];
      if (filter === 1) p += a;
      else if (filter === 2) p += b;
      else if (filter === 3) p += (a + b) >> 1;
      else if (filter === 4) {
        const e = a + b - c, da = Math.abs(e - a), db = Math.abs(e - b), dc = Math.abs(e - c);
        p += da <= db && da <= dc ? a : db <= dc ? b : c;
      } else if (filter !== 0) throw new Error(`${file}: PNG filter ${filter} in row ${y}`);
      px[row + x] = p & 255;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0, n = width * height; i < n; ++i) {
    let r, g, b, alpha = 255;
    if (type === 2 || type === 6) [r, g, b] = [px[i * bpp], px[i * bpp + 1], px[i * bpp + 2]];
    else if (type === 3) [r, g, b] = [palette[px[i] * 3], palette[px[i] * 3 + 1], palette[px[i] * 3 + 2]];
    else r = g = b = px[i * bpp];
    if (type === 6) alpha = px[i * 4 + 3];
    else if (type === 4) alpha = px[i * 2 + 1];
    rgb[i * 3] = (r * alpha + 127) / 255;
    rgb[i * 3 + 1] = (g * alpha + 127) / 255;
    rgb[i * 3 + 2] = (b * alpha + 127) / 255;
  }
  return { width, height, rgb };
}

// Two pictures compared square cell by square cell: the mean colour difference (0 to 255,
// over red, green and blue) of the worst cell and of the whole.
function compare(a, b, cell) {
  if (a.width !== b.width || a.height !== b.height)
    return { size_match: false, sizes: [[a.width, a.height], [b.width, b.height]], worst_cell: 255, mean: 255 };
  cell = Math.max(1, Math.floor(cell));
  const cols = Math.ceil(a.width / cell), rows = Math.ceil(a.height / cell);
  const sums = new Float64Array(cols * rows);
  let total = 0;
  for (let y = 0; y < a.height; ++y) {
    const rowCell = Math.floor(y / cell) * cols;
    for (let x = 0; x < a.width; ++x) {
      const i = (y * a.width + x) * 3;
      const d = Math.abs(a.rgb[i] - b.rgb[i]) + Math.abs(a.rgb[i + 1] - b.rgb[i + 1]) + Math.abs(a.rgb[i + 2] - b.rgb[i + 2]);
      sums[rowCell + Math.floor(x / cell)] += d;
      total += d;
    }
  }
  let worst = 0;
  for (let r = 0; r < rows; ++r)
    for (let c = 0; c < cols; ++c) {
      const w = Math.min(cell, a.width - c * cell), h = Math.min(cell, a.height - r * cell);
      worst = Math.max(worst, sums[r * cols + c] / (w * h * 3));
    }
  const round = (v) => Math.round(v * 100) / 100;
  return { size_match: true, worst_cell: round(worst), mean: round(total / (a.width * a.height * 3)) };
}

// The share of a rectangle's pixels that are clearly red (the curtains' velvet).
function redShare(img, x0, y0, w, h) {
  let red = 0, n = 0;
  for (let y = Math.max(0, y0); y < Math.min(img.height, y0 + h); ++y)
    for (let x = Math.max(0, x0); x < Math.min(img.width, x0 + w); ++x) {
      const i = (y * img.width + x) * 3, r = img.rgb[i], g = img.rgb[i + 1], b = img.rgb[i + 2];
      if (r > 60 && r > 1.6 * g && r > 1.6 * b) ++red;
      ++n;
    }
  return n ? red / n : 0;
}

module.exports = { readPng, compare, redShare };
