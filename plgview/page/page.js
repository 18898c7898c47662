// plgview's page: draws the objects packed into the page as the PNG picture
// draws them, turns and zooms them, and finds the problems of the report.
// Everything that could be computed once (triangles, colours of the surface
// codes, marks, the cameras of the fixed views, the light, the font) comes
// from plgview in the data element; this script transforms, lights and
// rasterises. Where it mirrors a function of plgview's C++ code, the comment
// names the function: the two must stay the same.
'use strict';
(() => {
  const data = JSON.parse(document.getElementById('plgview-data').textContent);
  const $ = (id) => document.getElementById(id);
  const picture = $('picture'), overlay = $('overlay');

  // ---- The data as typed arrays -------------------------------------------

  function unpack(packed) {
    const text = atob(packed.data), bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    const view = new DataView(bytes.buffer), width = packed.width, n = bytes.length / width;
    const values = packed.signed ? new Int32Array(n) : new Uint32Array(n);
    for (let i = 0; i < n; ++i) {
      const at = i * width;
      values[i] = packed.signed ? view.getInt32(at, true)
        : width === 1 ? bytes[at] : width === 2 ? view.getUint16(at, true) : view.getUint32(at, true);
    }
    return values;
  }

  const looks = data.looks;
  const objects = data.objects.map((o) => {
    const object = {
      name: o.name, label: o.label, line: o.line, summary: o.summary,
      coordinates: unpack(o.vertices), polygonTriangles: unpack(o.polygonTriangles),
      looks: unpack(o.looks), triangles: unpack(o.triangles), outlines: unpack(o.outlines),
      marked: unpack(o.marked), points: unpack(o.points), visible: true,
    };
    const polygons = object.polygonTriangles.length;
    // Where each polygon's triangles start.
    object.firstTriangle = new Uint32Array(polygons + 1);
    for (let p = 0; p < polygons; ++p)
      object.firstTriangle[p + 1] = object.firstTriangle[p] + object.polygonTriangles[p];
    object.isMarked = new Uint8Array(polygons);
    for (const p of object.marked) object.isMarked[p] = 1;
    // The vertices that the drawn polygons use: what a view is fitted to,
    // with the marked points.
    const used = new Uint8Array(object.coordinates.length / 3);
    for (const v of object.triangles) used[v] = 1;
    object.drawnVertices = Uint32Array.from(used.keys()).filter((v) => used[v]);
    return object;
  });

  // The centre of everything drawn: positions are kept relative to it, so
  // that 32-bit coordinates far from the origin keep their precision as floats.
  const pivot = (() => {
    const low = [Infinity, Infinity, Infinity], high = [-Infinity, -Infinity, -Infinity];
    for (const object of objects)
      for (const list of [object.drawnVertices, object.points])
        for (const v of list)
          for (let a = 0; a < 3; ++a) {
            const c = object.coordinates[3 * v + a];
            low[a] = Math.min(low[a], c);
            high[a] = Math.max(high[a], c);
          }
    return low[0] <= high[0] ? low.map((l, a) => (l + high[a]) / 2) : [0, 0, 0];
  })();
  let radius = 0;
  for (const object of objects) {
    const c = object.coordinates, n = c.length / 3;
    object.positions = new Float64Array(c.length);
    for (let v = 0; v < n; ++v) {
      const x = c[3 * v] - pivot[0], y = c[3 * v + 1] - pivot[1], z = c[3 * v + 2] - pivot[2];
      object.positions.set([x, y, z], 3 * v);
    }
    for (const list of [object.drawnVertices, object.points])
      for (const v of list) {
        const p = object.positions;
        radius = Math.max(radius, Math.hypot(p[3 * v], p[3 * v + 1], p[3 * v + 2]));
      }
  }
  radius = radius > 0 ? radius * 1.01 : 1;

  // Each polygon's normal: the sum of its triangles' area vectors, which is
  // the Newell normal of its outline that plgview computes (the triangles
  // come from cutting ears off that outline), scaled to length 1.
  for (const object of objects) {
    const p = object.positions, t = object.triangles, polygons = object.polygonTriangles.length;
    object.normals = new Float64Array(3 * polygons);
    for (let q = 0; q < polygons; ++q) {
      let nx = 0, ny = 0, nz = 0;
      for (let i = object.firstTriangle[q]; i < object.firstTriangle[q + 1]; ++i) {
        const a = 3 * t[3 * i], b = 3 * t[3 * i + 1], c = 3 * t[3 * i + 2];
        const ux = p[b] - p[a], uy = p[b + 1] - p[a + 1], uz = p[b + 2] - p[a + 2];
        const vx = p[c] - p[a], vy = p[c + 1] - p[a + 1], vz = p[c + 2] - p[a + 2];
        nx += uy * vz - uz * vy;
        ny += uz * vx - ux * vz;
        nz += ux * vy - uy * vx;
      }
      const length = Math.hypot(nx, ny, nz);
      if (length > 0) object.normals.set([nx / length, ny / length, nz / length], 3 * q);
    }
  }

  // ---- Colours ------------------------------------------------------------

  // Mirrors channel() in colours.cpp.
  const channel = (value) => Math.trunc(Math.min(Math.max(value + 0.5, 0), 255));

  // Mirrors lit_colour() in colours.cpp: a base colour under the fixed light,
  // `light` the cosine between the face's front and the light, 0 to 1.
  function litColour(base, light) {
    const l = light > 0 ? Math.min(light, 1) : 0;
    const factor = 0.3 + 0.6 * l, sheen = 50 * l * l;
    return [channel(base[0] * factor + sheen), channel(base[1] * factor + sheen),
      channel(base[2] * factor + sheen)];
  }

  const colours = data.colours;
  const unitColour = (rgb) => rgb.map((c) => c / 255);

  // ---- Cameras and fitting ------------------------------------------------

  const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
    a[0] * b[1] - a[1] * b[0]];
  const unit = (v) => {
    const length = Math.hypot(v[0], v[1], v[2]);
    return length > 0 ? v.map((c) => c / length) : v;
  };
  const cameraOf = (rows) => ({ right: rows.slice(0, 3), up: rows.slice(3, 6), toward: rows.slice(6, 9) });

  // Mirrors camera_from() in camera.cpp: looking from `direction`, y up.
  function cameraFrom(direction) {
    const largest = Math.max(...direction.map(Math.abs));
    if (!(largest > 0) || !Number.isFinite(largest)) return null;
    const toward = unit(direction.map((c) => c / largest));
    let right = cross([0, 1, 0], toward);
    right = dot(right, right) > 1e-18 ? unit(right) : [1, 0, 0];
    return { right, up: cross(toward, right), toward };
  }

  const views = new Map(data.views.map((v) => [v.name, cameraOf(v.camera)]));
  const start = { label: data.start.label, camera: cameraOf(data.start.camera) };

  // The picture is `size` pixels square in the device's pixels; the labels
  // and marks grow with the device's pixel ratio as they grow with the size.
  const ratio = Math.max(1, Math.round(window.devicePixelRatio || 1));
  const size = data.size * ratio;
  const labelScale = data.labelScale * ratio, markRadius = data.markRadius * ratio;
  const font = data.font, glyphRows = unpack(font.rows);

  const state = {
    camera: start.camera, label: start.label,
    // Where the pivot stands on the picture (pixels, y down), and how many
    // pixels a unit is.
    originX: size / 2, originY: size / 2, scale: 1,
    // The point that stays where it is on the picture while the view turns.
    focus: [0, 0, 0],
    shading: data.shading, marks: data.marks, edges: data.edges, timing: false,
    chosen: null,
  };

  const toView = (camera, p) => [dot(camera.right, p), dot(camera.up, p), dot(camera.toward, p)];
  const positionOf = (object, v) => Array.from(object.positions.subarray(3 * v, 3 * v + 3));
  function toScreen(p) {
    const q = toView(state.camera, p);
    return [state.originX + q[0] * state.scale, state.originY - q[1] * state.scale];
  }

  // Calls visit(object, vertex) for every vertex a view is fitted to.
  function forEachFitted(list, visit) {
    for (const object of list) {
      for (const v of object.drawnVertices) visit(object, v);
      if (state.marks) for (const v of object.points) visit(object, v);
    }
  }

  // Mirrors fit_of() in picture.cpp: everything fitted into the picture with
  // a margin of 4% on each side, and below the label at the top.
  function fit(list) {
    let u0 = Infinity, u1 = -Infinity, v0 = Infinity, v1 = -Infinity;
    const { right, up } = state.camera;
    forEachFitted(list, (object, v) => {
      const p = object.positions, x = p[3 * v], y = p[3 * v + 1], z = p[3 * v + 2];
      const u = right[0] * x + right[1] * y + right[2] * z, w = up[0] * x + up[1] * y + up[2] * z;
      u0 = Math.min(u0, u); u1 = Math.max(u1, u);
      v0 = Math.min(v0, w); v1 = Math.max(v1, w);
    });
    const band = labelScale > 0 ? (font.height + 4) * labelScale : 0;
    const margin = size * 0.04, top = Math.max(margin, band);
    const width = size - 2 * margin, height = size - margin - top;
    const panelX = size / 2, panelY = top + height / 2;
    let scale = 1, centreU = 0, centreV = 0;
    if (u1 >= u0) {
      centreU = (u0 + u1) / 2;
      centreV = (v0 + v1) / 2;
      scale = Math.min(u1 > u0 ? width / (u1 - u0) : Infinity, v1 > v0 ? height / (v1 - v0) : Infinity);
      if (scale === Infinity) scale = 1;
    }
    state.scale = scale;
    state.originX = panelX - centreU * scale;
    state.originY = panelY + centreV * scale;
    state.focus = [0, 0, 0];
  }

  // A new camera; the focus keeps its place on the picture.
  function turnTo(camera, label) {
    const [x, y] = toScreen(state.focus);
    state.camera = camera;
    state.label = label;
    const q = toView(camera, state.focus);
    state.originX = x - q[0] * state.scale;
    state.originY = y + q[1] * state.scale;
    changed();
  }

  const number = (c) => String(Math.round(c * 100) / 100 + 0);
  const fromLabel = (toward) => 'from ' + toward.map(number).join(',');

  // Turning as on a turntable: round the y axis, and up or down to the poles.
  function turn(across, upward) {
    const t = state.camera.toward;
    const azimuth = Math.atan2(t[0], t[2]) - across;
    const limit = Math.PI / 2 - 1e-6;
    const elevation = Math.min(limit, Math.max(-limit, Math.asin(Math.max(-1, Math.min(1, t[1]))) + upward));
    const direction = [Math.cos(elevation) * Math.sin(azimuth), Math.sin(elevation),
      Math.cos(elevation) * Math.cos(azimuth)];
    const camera = cameraFrom(direction);
    turnTo(camera, fromLabel(camera.toward));
  }

  function zoom(factor, x = size / 2, y = size / 2) {
    const scale = state.scale * factor;
    if (!(scale > 1e-30 && scale < 1e30)) return;
    state.originX = x + (state.originX - x) * factor;
    state.originY = y + (state.originY - y) * factor;
    state.scale = scale;
    changed();
  }

  function move(dx, dy) {
    state.originX += dx;
    state.originY += dy;
    changed();
  }

  const shown = () => objects.filter((o) => o.visible);

  function showView(name) {
    if (name === 'reset') state.camera = start.camera, state.label = start.label;
    else state.camera = views.get(name), state.label = name;
    fit(shown());
    state.chosen = null;
    choiceShown(-1);
    changed();
  }

  // ---- Drawing: WebGL 2 ---------------------------------------------------

  picture.width = picture.height = overlay.width = overlay.height = size;
  picture.style.width = overlay.style.width = picture.style.height = overlay.style.height =
    size / ratio + 'px';
  const gl = picture.getContext('webgl2', { antialias: false, depth: true, alpha: false });
  const labels = overlay.getContext('2d');

  function program(vertexSource, fragmentSource) {
    const made = gl.createProgram();
    for (const [kind, source] of [[gl.VERTEX_SHADER, vertexSource], [gl.FRAGMENT_SHADER, fragmentSource]]) {
      const shader = gl.createShader(kind);
      gl.shaderSource(shader, source);
      gl.compileShader(shader);
      gl.attachShader(made, shader);
    }
    gl.linkProgram(made);
    if (!gl.getProgramParameter(made, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(made));
    const uniforms = {};
    for (let i = 0; i < gl.getProgramParameter(made, gl.ACTIVE_UNIFORMS); ++i) {
      const name = gl.getActiveUniform(made, i).name;
      uniforms[name] = gl.getUniformLocation(made, name);
    }
    return { program: made, uniforms };
  }

  // Where a point goes, as the PNG picture maps it: the view's coordinates
  // scaled from the pivot's place, in pixels with y down; the depth from the
  // viewer over the sphere round everything.
  const placeOnPicture = `
    uniform vec3 u_right, u_up, u_toward;
    uniform vec2 u_origin;
    uniform float u_scale, u_size, u_depth;
    vec2 onPicture(vec3 p) {
      return vec2(u_origin.x + dot(u_right, p) * u_scale, u_origin.y - dot(u_up, p) * u_scale);
    }
    vec4 clipOf(vec2 s, vec3 p) {
      return vec4(2.0 * s.x / u_size - 1.0, 1.0 - 2.0 * s.y / u_size, -dot(u_toward, p) * u_depth, 1.0);
    }`;

  const faces = gl && program(`#version 300 es
    in vec3 a_position;
    in vec4 a_colour;
    in uvec4 a_info; // the corner in its triangle, the outline sides, marked
    ${placeOnPicture}
    out vec3 v_colour;
    out vec3 v_corner;
    flat out uint v_outline, v_marked;
    void main() {
      gl_Position = clipOf(onPicture(a_position), a_position);
      v_colour = a_colour.rgb;
      v_corner = vec3(a_info.x == 0u, a_info.x == 1u, a_info.x == 2u);
      v_outline = a_info.y;
      v_marked = a_info.z;
    }`, `#version 300 es
    precision highp float;
    in vec3 v_colour;
    in vec3 v_corner;
    flat in uint v_outline, v_marked;
    uniform bool u_marks, u_edges, u_chosen;
    uniform vec3 u_back_light, u_back_dark, u_edge, u_signal;
    uniform float u_size;
    out vec4 colour;
    void main() {
      vec3 c = v_colour;
      if (u_chosen) {
        c = u_signal;
      } else if (!gl_FrontFacing && !(u_marks && v_marked != 0u)) {
        // Mirrors back_colour() in colours.hpp, on pixels counted from the top.
        float x = floor(gl_FragCoord.x), y = u_size - 1.0 - floor(gl_FragCoord.y);
        c = mod(floor((x + y) / 4.0), 2.0) == 0.0 ? u_back_light : u_back_dark;
      }
      if (u_edges || u_chosen) {
        // Within half a pixel of an outline side, counted across the rows or
        // along them as the PNG picture counts (raster.hpp). Side e goes from
        // corner e to the next; the coordinate of the corner across it is 0 on it.
        vec3 steps = max(abs(dFdx(v_corner)), abs(dFdy(v_corner)));
        for (int e = 0; e < 3; ++e) {
          int across = (e + 2) % 3;
          if ((v_outline & (1u << uint(e))) != 0u && v_corner[across] < 0.5 * steps[across])
            c = u_edge;
        }
      }
      colour = vec4(c, 1.0);
    }`);

  const squares = gl && program(`#version 300 es
    in vec3 a_position;
    ${placeOnPicture}
    uniform float u_side;
    void main() {
      // The middle of the pixel the point falls in, as the PNG picture marks it.
      vec2 s = floor(onPicture(a_position)) + 0.5;
      gl_Position = clipOf(s, a_position);
      gl_Position.z = 0.0;
      gl_PointSize = u_side;
    }`, `#version 300 es
    precision highp float;
    uniform vec3 u_signal, u_outline;
    uniform float u_side;
    out vec4 colour;
    void main() {
      vec2 p = floor(gl_PointCoord * u_side);
      bool ring = min(p.x, p.y) < 1.0 || max(p.x, p.y) > u_side - 2.0;
      colour = vec4(ring ? u_outline : u_signal, 1.0);
    }`);

  // Every triangle's three corners one after another, so that each carries
  // its polygon's colour: a position (three floats) and the corner's number,
  // the outline sides and whether its polygon is marked (four bytes).
  let vertexCount = 0, pointCount = 0;
  for (const object of objects) {
    object.firstVertex = vertexCount;
    vertexCount += object.triangles.length;
    object.firstPoint = pointCount;
    pointCount += object.points.length;
  }
  const corners = new ArrayBuffer(vertexCount * 16);
  const cornerFloats = new Float32Array(corners), cornerBytes = new Uint8Array(corners);
  const cornerColours = new Uint8Array(vertexCount * 4);
  const pointPositions = new Float32Array(pointCount * 3);
  for (const object of objects) {
    const p = object.positions, t = object.triangles, polygons = object.polygonTriangles.length;
    for (let q = 0; q < polygons; ++q)
      for (let i = object.firstTriangle[q]; i < object.firstTriangle[q + 1]; ++i)
        for (let k = 0; k < 3; ++k) {
          const at = object.firstVertex + 3 * i + k, v = t[3 * i + k];
          cornerFloats.set([p[3 * v], p[3 * v + 1], p[3 * v + 2]], 4 * at);
          cornerBytes.set([k, object.outlines[i], object.isMarked[q], 0], 16 * at + 12);
        }
    object.points.forEach((v, i) => pointPositions.set(positionOf(object, v), 3 * (object.firstPoint + i)));
  }

  const cornerBuffer = gl && gl.createBuffer(), colourBuffer = gl && gl.createBuffer();
  const pointBuffer = gl && gl.createBuffer(), chosenBuffer = gl && gl.createBuffer();
  const faceArrays = gl && gl.createVertexArray(), pointArrays = gl && gl.createVertexArray();
  const chosenArrays = gl && gl.createVertexArray();
  if (gl) {
    gl.bindVertexArray(faceArrays);
    gl.bindBuffer(gl.ARRAY_BUFFER, cornerBuffer);
    gl.bufferData(gl.ARRAY_BUFFER, corners, gl.STATIC_DRAW);
    const at = (name) => gl.getAttribLocation(faces.program, name);
    gl.enableVertexAttribArray(at('a_position'));
    gl.vertexAttribPointer(at('a_position'), 3, gl.FLOAT, false, 16, 0);
    gl.enableVertexAttribArray(at('a_info'));
    gl.vertexAttribIPointer(at('a_info'), 4, gl.UNSIGNED_BYTE, 16, 12);
    gl.bindBuffer(gl.ARRAY_BUFFER, colourBuffer);
    gl.bufferData(gl.ARRAY_BUFFER, cornerColours, gl.DYNAMIC_DRAW);
    gl.enableVertexAttribArray(at('a_colour'));
    gl.vertexAttribPointer(at('a_colour'), 4, gl.UNSIGNED_BYTE, true, 0, 0);
    for (const [arrays, buffer, content] of [[pointArrays, pointBuffer, pointPositions],
      [chosenArrays, chosenBuffer, new Float32Array(0)]]) {
      gl.bindVertexArray(arrays);
      gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
      gl.bufferData(gl.ARRAY_BUFFER, content, buffer === pointBuffer ? gl.STATIC_DRAW : gl.DYNAMIC_DRAW);
      const position = gl.getAttribLocation(squares.program, 'a_position');
      gl.enableVertexAttribArray(position);
      gl.vertexAttribPointer(position, 3, gl.FLOAT, false, 0, 0);
    }
    gl.bindVertexArray(null);
  }

  // Each polygon's colour under the light from the viewer's upper left: a
  // polygon faces the light with its front, the side away from its normal.
  function colourCorners() {
    const light = data.light, { right, up, toward } = state.camera;
    // The light in the objects' frame, turned toward the fronts.
    const l = [0, 1, 2].map((a) => -(light[0] * right[a] + light[1] * up[a] + light[2] * toward[a]));
    const signal = colours.signal;
    for (const object of objects) {
      if (!object.visible) continue;
      const n = object.normals, polygons = object.polygonTriangles.length;
      for (let q = 0; q < polygons; ++q) {
        const first = object.firstVertex + 3 * object.firstTriangle[q];
        const last = object.firstVertex + 3 * object.firstTriangle[q + 1];
        if (first === last) continue;
        let rgb;
        if (state.marks && object.isMarked[q]) {
          rgb = signal;
        } else {
          const look = looks[object.looks[q]][state.shading];
          rgb = look.lit ? litColour(look.base, lightOn(n[3 * q] * l[0] + n[3 * q + 1] * l[1] + n[3 * q + 2] * l[2]))
            : look.base;
        }
        const [r, g, b] = rgb;
        for (let at = 4 * first; at < 4 * last; at += 4) {
          cornerColours[at] = r;
          cornerColours[at + 1] = g;
          cornerColours[at + 2] = b;
        }
      }
    }
    gl.bindBuffer(gl.ARRAY_BUFFER, colourBuffer);
    gl.bufferSubData(gl.ARRAY_BUFFER, 0, cornerColours);
  }

  // Mirrors light_on() in camera.cpp, given the cosine.
  const lightOn = (cosine) => (cosine > 0 ? Math.min(cosine, 1) : 0);

  function setPlacement(made) {
    const u = made.uniforms, { right, up, toward } = state.camera;
    gl.uniform3fv(u.u_right, right);
    gl.uniform3fv(u.u_up, up);
    gl.uniform3fv(u.u_toward, toward);
    gl.uniform2f(u.u_origin, state.originX, state.originY);
    gl.uniform1f(u.u_scale, state.scale);
    gl.uniform1f(u.u_size, size);
    gl.uniform1f(u.u_depth, 1 / radius);
  }

  // A back loses to a front at the same depth, as in the PNG picture, whose
  // bias is 1e-5 of the depth: that many steps of a 24-bit depth buffer.
  const backBias = 1e-5 * (1 << 24);

  function drawFaces() {
    gl.useProgram(faces.program);
    setPlacement(faces);
    const u = faces.uniforms;
    gl.uniform1i(u.u_marks, state.marks);
    gl.uniform1i(u.u_edges, state.edges);
    gl.uniform1i(u.u_chosen, false);
    gl.uniform3fv(u.u_back_light, unitColour(colours.backLight));
    gl.uniform3fv(u.u_back_dark, unitColour(colours.backDark));
    gl.uniform3fv(u.u_edge, unitColour(colours.edge));
    gl.uniform3fv(u.u_signal, unitColour(colours.signal));
    gl.bindVertexArray(faceArrays);
    gl.enable(gl.DEPTH_TEST);
    gl.depthFunc(gl.LESS);
    gl.enable(gl.CULL_FACE);
    gl.frontFace(gl.CW); // the front goes round clockwise on the picture
    for (const [culled, bias] of [[gl.BACK, 0], [gl.FRONT, backBias]]) {
      gl.cullFace(culled);
      gl.polygonOffset(0, bias);
      gl.enable(gl.POLYGON_OFFSET_FILL);
      for (const object of shown()) gl.drawArrays(gl.TRIANGLES, object.firstVertex, object.triangles.length);
    }
    gl.disable(gl.POLYGON_OFFSET_FILL);
    gl.disable(gl.CULL_FACE);
    gl.disable(gl.DEPTH_TEST);
  }

  function drawSquares(arrays, ranges, side) {
    gl.useProgram(squares.program);
    setPlacement(squares);
    gl.uniform1f(squares.uniforms.u_side, side);
    gl.uniform3fv(squares.uniforms.u_signal, unitColour(colours.signal));
    gl.uniform3fv(squares.uniforms.u_outline, unitColour(colours.signalOutline));
    gl.bindVertexArray(arrays);
    for (const [first, count] of ranges) if (count > 0) gl.drawArrays(gl.POINTS, first, count);
  }

  // The chosen polygon over everything, in the signal colour with its outline.
  function drawChosen() {
    const chosen = state.chosen;
    if (!chosen) return;
    if (chosen.count > 0) {
      gl.useProgram(faces.program);
      gl.uniform1i(faces.uniforms.u_chosen, true);
      gl.bindVertexArray(faceArrays);
      gl.drawArrays(gl.TRIANGLES, chosen.first, chosen.count);
    }
    if (chosen.points.length > 0)
      drawSquares(chosenArrays, [[0, chosen.points.length / 3]], 2 * markRadius + 3);
  }

  // ---- Labels, on the overlay ---------------------------------------------

  const letterRows = (code) => {
    const letter = code < font.first || code > font.last ? '?'.charCodeAt(0) : code;
    return glyphRows.subarray((letter - font.first) * font.height, (letter - font.first + 1) * font.height);
  };
  // Mirrors text_width() in font.hpp.
  const textWidth = (text, scale) => {
    const letters = Math.min(text.length, 4096);
    return letters === 0 ? 0 : (letters * font.advance - 1) * scale;
  };

  // Each text drawn once, as draw_text() in font.cpp draws it: every font
  // pixel a square of `scale` pixels, in a ring of the halo one scale wide.
  const sprites = new Map();
  function sprite(text, scale) {
    const key = scale + ':' + text;
    if (sprites.has(key)) return sprites.get(key);
    const made = document.createElement('canvas');
    made.width = Math.max(1, Math.min(textWidth(text, scale), 2 * size) + 2 * scale);
    made.height = font.height * scale + 2 * scale;
    const c = made.getContext('2d');
    const each = (paint) => {
      const letters = Math.min(text.length, Math.ceil(made.width / (font.advance * scale)) + 1);
      for (let i = 0; i < letters; ++i) {
        const rows = letterRows(text.charCodeAt(i));
        for (let row = 0; row < font.height; ++row)
          for (let column = 0; column < font.width; ++column)
            if (rows[row] & (1 << column)) paint(i * font.advance + column, row);
      }
    };
    const css = (rgb) => `rgb(${rgb[0]},${rgb[1]},${rgb[2]})`;
    c.fillStyle = css(colours.halo);
    each((column, row) => c.fillRect(column * scale, row * scale, 3 * scale, 3 * scale));
    c.fillStyle = css(colours.label);
    each((column, row) => c.fillRect((column + 1) * scale, (row + 1) * scale, scale, scale));
    sprites.set(key, made);
    return made;
  }

  const drawText = (text, left, top, scale) => labels.drawImage(sprite(text, scale), left - scale, top - scale);
  // C++'s lround: halves away from zero.
  const lround = (v) => Math.sign(v) * Math.round(Math.abs(v));

  // Mirrors label_shapes() in picture.cpp: each object's name over the middle
  // of what is drawn of it, or up to three lines above or below where the
  // names placed before it leave room; else left out.
  function labelObjects(list, scale) {
    const placed = [];
    for (const object of list) {
      let x0 = Infinity, x1 = -Infinity, y0 = Infinity, y1 = -Infinity;
      for (const v of object.drawnVertices) {
        const [x, y] = toScreen(positionOf(object, v));
        x0 = Math.min(x0, x); x1 = Math.max(x1, x);
        y0 = Math.min(y0, y); y1 = Math.max(y1, y);
      }
      if (!(x1 >= x0)) continue;
      const width = textWidth(object.label, scale), height = font.height * scale;
      const left = lround((x0 + x1) / 2) - Math.trunc(width / 2) - scale;
      const top = lround((y0 + y1) / 2) - Math.trunc(height / 2) - scale;
      for (const step of [0, 1, -1, 2, -2, 3, -3]) {
        const box = { left, top: top + step * font.lineAdvance * scale };
        box.right = box.left + width + 2 * scale;
        box.bottom = box.top + height + 2 * scale;
        if (placed.every((o) => !(box.left < o.right && o.left < box.right && box.top < o.bottom && o.top < box.bottom))) {
          placed.push(box);
          drawText(object.label, box.left + scale, box.top + scale, scale);
          break;
        }
      }
    }
  }

  // A square ring round what was chosen, so that even a speck is found.
  function ringChosen() {
    const chosen = state.chosen;
    if (!chosen) return;
    let x0 = Infinity, x1 = -Infinity, y0 = Infinity, y1 = -Infinity;
    for (const p of chosen.corners) {
      const [x, y] = toScreen(p);
      x0 = Math.min(x0, x); x1 = Math.max(x1, x);
      y0 = Math.min(y0, y); y1 = Math.max(y1, y);
    }
    if (!(x1 >= x0)) return;
    const gap = 3 * markRadius + 2;
    const rect = [Math.floor(x0) - gap, Math.floor(y0) - gap, Math.ceil(x1 - x0) + 2 * gap, Math.ceil(y1 - y0) + 2 * gap];
    labels.lineWidth = 4 * ratio;
    labels.strokeStyle = `rgb(${colours.signalOutline})`;
    labels.strokeRect(...rect);
    labels.lineWidth = 2 * ratio;
    labels.strokeStyle = `rgb(${colours.signal})`;
    labels.strokeRect(...rect);
  }

  function drawOverlay() {
    labels.clearRect(0, 0, size, size);
    if (labelScale > 0) {
      const list = shown();
      if (list.length > 1) labelObjects(list, labelScale);
      drawText(state.label, 2 * labelScale, 2 * labelScale, labelScale);
    }
    ringChosen();
  }

  // ---- Frames ---------------------------------------------------------------

  const frameTimes = [];
  let frameWanted = false, coloursStale = true;

  function changed(recolour = true) {
    coloursStale = coloursStale || recolour;
    if (!frameWanted) {
      frameWanted = true;
      requestAnimationFrame(drawFrame);
    }
  }

  function drawFrame() {
    frameWanted = false;
    const started = performance.now();
    if (gl) {
      if (coloursStale) colourCorners();
      coloursStale = false;
      gl.viewport(0, 0, size, size);
      gl.clearColor(...unitColour(colours.background), 1);
      gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
      drawFaces();
      if (state.marks)
        drawSquares(pointArrays, shown().map((o) => [o.firstPoint, o.points.length]), 2 * markRadius + 3);
      drawChosen();
    }
    drawOverlay();
    if (state.timing && gl) {
      // Waits until the frame is drawn, so that the time is the frame's own.
      gl.finish();
      frameTimes.push(performance.now() - started);
      if (frameTimes.length > 120) frameTimes.shift();
      const sorted = [...frameTimes].sort((a, b) => a - b);
      $('frame-time').value = `${sorted[sorted.length >> 1].toFixed(1)} ms a frame (median of ${sorted.length})`;
    }
  }

  // ---- Problems -------------------------------------------------------------

  const problems = data.problems;
  const list = $('problems');

  function facesUsing(object, vertex) {
    const found = [];
    const t = object.triangles, polygons = object.polygonTriangles.length;
    for (let q = 0; q < polygons; ++q)
      for (let i = 3 * object.firstTriangle[q]; i < 3 * object.firstTriangle[q + 1]; ++i)
        if (t[i] === vertex) {
          found.push(q);
          break;
        }
    return found;
  }

  // What to show for a problem: the triangles of its polygon, or squares at
  // its vertex or at the corners of a polygon that cannot be filled.
  function chosenOf(problem) {
    const object = objects[problem.object];
    const chosen = { object, first: 0, count: 0, corners: [], points: new Float32Array(0), front: null };
    if (problem.polygon !== undefined) {
      const q = problem.polygon;
      chosen.first = object.firstVertex + 3 * object.firstTriangle[q];
      chosen.count = 3 * object.polygonTriangles[q];
      if (chosen.count > 0) {
        const n = object.normals.subarray(3 * q, 3 * q + 3);
        chosen.front = [-n[0], -n[1], -n[2]];
        for (let i = 3 * object.firstTriangle[q]; i < 3 * object.firstTriangle[q + 1]; ++i)
          chosen.corners.push(positionOf(object, object.triangles[i]));
      } else {
        chosen.corners = problem.corners.map((v) => positionOf(object, v));
      }
    } else if (problem.vertex !== undefined) {
      chosen.corners = [positionOf(object, problem.vertex)];
      const front = [0, 0, 0];
      for (const q of facesUsing(object, problem.vertex))
        for (let a = 0; a < 3; ++a) front[a] -= object.normals[3 * q + a];
      if (Math.hypot(...front) > 1e-9) chosen.front = front;
    }
    if (chosen.count === 0) chosen.points = Float32Array.from(chosen.corners.flat());
    return chosen;
  }

  // Turns the view to face what the problem is about, with it in the middle
  // of the picture and large enough to see.
  function choose(index) {
    const problem = problems.listed[index];
    if (!problem) return;
    const object = objects[problem.object];
    if (!object.visible) {
      object.visible = true;
      object.switch.checked = true;
    }
    const chosen = chosenOf(problem);
    state.chosen = chosen.corners.length > 0 ? chosen : null;
    if (chosen.front) {
      const camera = cameraFrom(chosen.front);
      state.camera = camera;
      state.label = fromLabel(camera.toward);
    }
    if (chosen.corners.length === 0) {
      fit([object]);
    } else {
      fit(shown());
      const fitted = state.scale;
      const middle = [0, 1, 2].map((a) => chosen.corners.reduce((sum, p) => sum + p[a], 0) / chosen.corners.length);
      let extent = 0;
      for (const p of chosen.corners) {
        const q = toView(state.camera, p.map((c, a) => c - middle[a]));
        extent = Math.max(extent, Math.abs(q[0]), Math.abs(q[1]));
      }
      // A third of the picture across, but never smaller than the whole
      // view, nor magnified past what a speck needs.
      state.scale = extent > 0 ? Math.min(Math.max(fitted, size / 6 / extent), fitted * 256) : fitted * 8;
      const q = toView(state.camera, middle);
      state.originX = size / 2 - q[0] * state.scale;
      state.originY = size / 2 + q[1] * state.scale;
      state.focus = middle;
    }
    if (gl && state.chosen && state.chosen.points.length > 0) {
      gl.bindBuffer(gl.ARRAY_BUFFER, chosenBuffer);
      gl.bufferData(gl.ARRAY_BUFFER, state.chosen.points, gl.DYNAMIC_DRAW);
    }
    choiceShown(index);
    changed();
  }

  function choiceShown(index) {
    list.selectedIndex = index;
    $('chosen-problem').textContent = index >= 0 ? list.options[index].textContent : '';
  }

  function chooseNext(step) {
    const n = problems.listed.length;
    if (n === 0) return;
    const index = list.selectedIndex < 0 ? (step > 0 ? 0 : n - 1) : (list.selectedIndex + step + n) % n;
    choose(index);
  }

  // ---- The page around the picture ------------------------------------------

  $('file-name').textContent = data.file;
  if (!gl) $('message').textContent = 'This browser offers no WebGL 2, which the page needs to draw the objects.';

  for (const object of objects) {
    const item = document.createElement('li');
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.checked = true;
    box.addEventListener('change', () => {
      object.visible = box.checked;
      if (!object.visible && state.chosen && state.chosen.object === object) state.chosen = null;
      changed();
    });
    object.switch = box;
    label.append(box, ' ' + object.label);
    const details = document.createElement('details');
    const summary = document.createElement('summary');
    summary.textContent = `${object.coordinates.length / 3} vertices, ${object.polygonTriangles.length} polygons (line ${object.line})`;
    const text = document.createElement('pre');
    text.textContent = object.summary;
    details.append(summary, text);
    item.append(label, details);
    $('objects').append(item);
  }

  $('problem-total').textContent = problems.total === 0 ? 'none' : `${problems.total} in all`;
  for (const kind of problems.kinds) {
    const item = document.createElement('li');
    item.textContent = kind;
    $('problem-kinds').append(item);
  }
  for (const problem of problems.listed) {
    const option = document.createElement('option');
    const name = objects.length > 1 ? objects[problem.object].label + ', ' : '';
    option.textContent = `${name}line ${problem.line}: ${problem.text}`;
    list.append(option);
  }
  list.size = Math.max(2, Math.min(10, problems.listed.length));
  $('problems-not-listed').textContent = problems.notListed;
  list.addEventListener('change', () => choose(list.selectedIndex));
  list.addEventListener('click', () => choose(list.selectedIndex));
  list.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') choose(list.selectedIndex);
  });

  const shading = $('shading'), marks = $('marks'), edges = $('edges'), timer = $('frame-timer');
  shading.value = state.shading;
  marks.checked = state.marks;
  edges.checked = state.edges;
  shading.addEventListener('change', () => { state.shading = shading.value; changed(); });
  marks.addEventListener('change', () => { state.marks = marks.checked; changed(); });
  edges.addEventListener('change', () => { state.edges = edges.checked; changed(false); });
  timer.addEventListener('change', () => {
    state.timing = timer.checked;
    frameTimes.length = 0;
    $('frame-time').value = '';
  });
  for (const button of document.querySelectorAll('[data-view]'))
    button.addEventListener('click', () => showView(button.dataset.view));

  // ---- Turning with the mouse, a finger or the keys -------------------------

  const pointers = new Map();
  const perPixel = Math.PI / size; // a drag across the picture turns half round
  const pixelsOf = (event) => {
    const box = picture.getBoundingClientRect();
    return [(event.clientX - box.left) * size / box.width, (event.clientY - box.top) * size / box.height];
  };
  picture.addEventListener('contextmenu', (event) => event.preventDefault());
  picture.addEventListener('pointerdown', (event) => {
    picture.focus();
    picture.setPointerCapture(event.pointerId);
    pointers.set(event.pointerId, { at: pixelsOf(event), moves: event.shiftKey || event.button === 2 });
  });
  picture.addEventListener('pointermove', (event) => {
    const pointer = pointers.get(event.pointerId);
    if (!pointer) return;
    const at = pixelsOf(event);
    if (pointers.size === 2) {
      // Two fingers: zoom by how far apart they move, about their middle.
      const other = [...pointers.values()].find((p) => p !== pointer);
      const before = Math.hypot(pointer.at[0] - other.at[0], pointer.at[1] - other.at[1]);
      const after = Math.hypot(at[0] - other.at[0], at[1] - other.at[1]);
      if (before > 0 && after > 0)
        zoom(after / before, (at[0] + other.at[0]) / 2, (at[1] + other.at[1]) / 2);
    } else if (pointer.moves) {
      move(at[0] - pointer.at[0], at[1] - pointer.at[1]);
    } else {
      turn((at[0] - pointer.at[0]) * perPixel, (at[1] - pointer.at[1]) * perPixel);
    }
    pointer.at = at;
  });
  const release = (event) => pointers.delete(event.pointerId);
  picture.addEventListener('pointerup', release);
  picture.addEventListener('pointercancel', release);
  picture.addEventListener('wheel', (event) => {
    event.preventDefault();
    const lines = event.deltaMode === 1 ? 16 : event.deltaMode === 2 ? 400 : 1;
    zoom(Math.exp(-event.deltaY * lines * 0.002), ...pixelsOf(event));
  }, { passive: false });

  const quarter = Math.PI / 12; // 15 degrees a key
  const keys = {
    ArrowLeft: () => turn(-quarter, 0), ArrowRight: () => turn(quarter, 0),
    ArrowUp: () => turn(0, -quarter), ArrowDown: () => turn(0, quarter),
    '+': () => zoom(1.25), '=': () => zoom(1.25), '-': () => zoom(0.8),
    r: () => showView('reset'), f: () => showView('front'), t: () => showView('top'),
    s: () => showView('side'), i: () => showView('iso'),
    n: () => chooseNext(1), p: () => chooseNext(-1),
    e: () => edges.click(), m: () => marks.click(),
  };
  const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
  document.addEventListener('keydown', (event) => {
    // A list and a choice keep their own keys, and no key with Ctrl, Alt or
    // Meta is taken from the browser.
    if (event.target instanceof HTMLSelectElement || event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.shiftKey && moves[event.key]) {
      move(...moves[event.key].map((d) => d * size / 16));
    } else if (keys[event.key] && !(event.shiftKey && /^[a-z]$/.test(event.key))) {
      keys[event.key]();
    } else {
      return;
    }
    event.preventDefault();
  });

  // For tests and the curious: the formula of the light, and the frame times.
  window.plgview = { litColour, frameTimes: () => [...frameTimes] };

  showView('reset');
})();
