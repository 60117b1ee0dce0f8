// The page's side of an engine compiled by emcc, shared by the player's page and the studio: bytes out of the
// base64 a page carries, bytes and texts into the engine's memory for one call, and the engine's module handed
// to its script from an element of the page.

// The browser's own decoder where it has one: a loop over the engine's module, character by character, keeps a
// page from its player for milliseconds.
export function bytesOfBase64(base64) {
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(base64);
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// `values` handed to `work` with each bytes or text (as UTF-8) in `engine`'s memory, followed by a NUL for C
// strings, for as long as the call lasts; anything else goes as it is.
function placed(engine, values, withLength, work) {
  const pointers = [];
  try {
    const args = values.flatMap((value) => {
      if (typeof value !== "string" && !(value instanceof Uint8Array)) return [value];
      const bytes = typeof value === "string" ? new TextEncoder().encode(value) : value;
      const pointer = engine._malloc(bytes.length + 1);
      pointers.push(pointer);
      engine.HEAPU8.set(bytes, pointer);
      engine.HEAPU8[pointer + bytes.length] = 0;
      return withLength ? [pointer, bytes.length] : [pointer];
    });
    return work(...args);
  } finally {
    for (const pointer of pointers) engine._free(pointer);
  }
}

// Each bytes or text as two arguments, its place and its length.
export const withBytes = (engine, values, work) => placed(engine, values, true, work);
// Each text as its place alone, for functions that take C strings.
export const withStrings = (engine, values, work) => placed(engine, values, false, work);

// The engine's module, given to its script rather than fetched by it (as Module.instantiateWasm), out of the
// base64 in the element `id`, and compiled at once: a compilation on another thread would keep the page waiting
// for a task of its own.
export function instantiateFromElement(id, imports, instantiated) {
  const module = new WebAssembly.Module(bytesOfBase64(document.getElementById(id).textContent));
  const instance = new WebAssembly.Instance(module, imports);
  instantiated(instance, module);
  return instance.exports;
}
