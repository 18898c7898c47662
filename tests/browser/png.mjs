// Reading PNG files (8-bit RGB or RGBA, not interlaced) into pixels, and
// comparing two pictures of the same view.
import zlib from 'node:zlib';

export function decodePng(bytes) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (!bytes.subarray(0, 8).equals(signature)) throw new Error('not a PNG file');
  let at = 8, width = 0, height = 0, channels = 0;
  const compressed = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at), kind = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6))
        throw new Error('only 8-bit RGB or RGBA PNG files without interlacing are read here');
      channels = body[9] === 2 ? 3 : 4;
    } else if (kind === 'IDAT') {
      compressed.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const stride = width * channels, rgb = new Uint8Array(width * height * 3);
  let above = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = Uint8Array.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? row[i - channels] : 0, up = above[i];
      const corner = i >= channels ? above[i - channels] : 0;
      let guess = 0;
      if (filter === 1) guess = left;
      else if (filter === 2) guess = up;
      else if (filter === 3) guess = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        guess = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      row[i] = (row[i] + guess) & 255;
    }
    for (let x = 0; x < width; ++x)
      rgb.set(row.subarray(x * channels, x * channels + 3), (y * width + x) * 3);
    above = row;
  }
  return { width, height, rgb };
}

export function mirrored(image) {
  const { width, height } = image, rgb = new Uint8Array(image.rgb.length);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x)
      rgb.set(image.rgb.subarray((y * width + x) * 3, (y * width + x) * 3 + 3), (y * width + width - 1 - x) * 3);
  return { width, height, rgb };
}

export const pixel = (image, x, y) => Array.from(image.rgb.subarray((y * image.width + x) * 3, (y * image.width + x) * 3 + 3));

// How two pictures of one view differ. A pixel is covered when it is not
// the background. Edges may land a pixel apart, so a pixel covered in one
// picture and not in the other counts as a stray only when no pixel next to
// it (or on it) in the other picture is covered the same way.
export function compare(a, b, background) {
  if (a.width !== b.width || a.height !== b.height) throw new Error('pictures of different sizes');
  const covered = (image, x, y) => {
    const i = (y * image.width + x) * 3;
    return image.rgb[i] !== background[0] || image.rgb[i + 1] !== background[1] || image.rgb[i + 2] !== background[2];
  };
  const near = (image, x, y, state) => {
    for (let dy = -1; dy <= 1; ++dy)
      for (let dx = -1; dx <= 1; ++dx) {
        const nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < image.width && ny < image.height && covered(image, nx, ny) === state) return true;
      }
    return false;
  };
  let coveredA = 0, differ = 0, strays = 0, both = 0, sameColour = 0;
  for (let y = 0; y < a.height; ++y)
    for (let x = 0; x < a.width; ++x) {
      const ca = covered(a, x, y), cb = covered(b, x, y);
      coveredA += ca;
      if (ca !== cb) {
        ++differ;
        if (!near(b, x, y, ca) || !near(a, x, y, cb)) ++strays;
      } else if (ca) {
        ++both;
        const pa = pixel(a, x, y), pb = pixel(b, x, y);
        if (pa.every((c, k) => Math.abs(c - pb[k]) <= 2)) ++sameColour;
      }
    }
  return { covered: coveredA, differ, strays, sameColour: both ? sameColour / both : 1 };
}

// The tolerance: coverage may differ along edges, on at most 1% of the
// covered pixels, with at most 0.05% strays; where both cover a pixel, 97%
// of them agree in colour within 2 levels a channel.
export function sameView(result) {
  return result.differ <= 0.01 * result.covered && result.strays <= 0.0005 * result.covered &&
    result.sameColour >= 0.97;
}
