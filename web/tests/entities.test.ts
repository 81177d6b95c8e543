// The page's entity catalogue, generated from core/data/entities.json.
import { describe, expect, it } from 'vitest';
import { ARTICLE_TYPES, ENDPOINTS, ENTITIES, LINE_TYPES, PAYMENT_GAP_TYPES } from '../src/generated/entities';

describe('ENTITIES', () => {
  it('answers the endpoint and, for any other member, its own name', () => {
    expect(ENTITIES.SITE_CLIENT.endpoint).toBe('siteClient');
    expect(ENTITIES.SITE_CLIENT.SiteId).toBe('SiteId');
    expect(ENTITIES.CLIENT.PaymentDay).toBe('PaymentDay');
    // Not a field of Client: the handle does not check.
    expect(ENTITIES.CLIENT.NoSuchField).toBe('NoSuchField');
    expect(ENTITIES.PROPS_RIGHTS.endpoint).toBe('propsRights');
  });

  it('holds the 192 entries in catalogue order, keys derived from the endpoints', () => {
    const keys = Object.keys(ENTITIES);
    expect(keys).toHaveLength(192);
    expect(ENDPOINTS).toHaveLength(192);
    keys.forEach((key, i) => {
      const endpoint = ENDPOINTS[i]!;
      expect(key).toBe(endpoint.replace(/([A-Z])/g, '_$1').toUpperCase());
      expect(ENTITIES[key as keyof typeof ENTITIES].endpoint).toBe(endpoint);
    });
    expect(ENDPOINTS[25]).toBe('clientAddress');
  });

  it('carries the shared enumerations', () => {
    expect(LINE_TYPES).toEqual([...ARTICLE_TYPES, 'E', 'C']);
    expect(PAYMENT_GAP_TYPES.NONE).toBe('');
  });
});
